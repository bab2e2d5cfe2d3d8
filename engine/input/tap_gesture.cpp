#include "engine/input/tap_gesture.h"

namespace tf {

void TapGestureRecognizer::OnFrame(const GestureFrame& frame) {
  if (State() != GestureRecognizerState::Possible) return;
  // Between taps of a multi-tap: once the next tap is overdue, counting starts over (a finger
  // that comes down in this very frame is the first tap of a new sequence).
  if (_taps > 0 && !trackedFinger && frame.now - _lastLift > maximumSecondsBetweenTaps) _taps = 0;
  if (const Touch* began = TrackNewFinger(frame)) return StartTap(*began, frame);
  if (!trackedFinger || State() != GestureRecognizerState::Possible) return;
  const Touch* touch = Find(frame, *trackedFinger);
  if (!touch) return Fail();
  FollowTap(*touch, frame);
}

void TapGestureRecognizer::StartTap(const Touch& touch, const GestureFrame& frame) {
  // A next tap too far from the first starts a new sequence rather than failing the gesture.
  if (_taps > 0 && glm::length(touch.position - _firstTapPosition) >
                       maximumDistanceBetweenTapsUnits * frame.pixelsPerUnit) {
    _taps = 0;
  }
  if (_taps == 0) _firstTapPosition = touch.position;
  _tapStart = frame.now;
  _tapStartPosition = touch.position;
}

void TapGestureRecognizer::FollowTap(const Touch& touch, const GestureFrame& frame) {
  Measure(touch, frame);
  const bool wandered = glm::length(touch.position - _tapStartPosition) > thresholdUnits * frame.pixelsPerUnit;
  const bool tooLong = frame.now - _tapStart > maximumTapSeconds;
  if (touch.phase == TouchPhase::Canceled || wandered || tooLong) return Fail();
  if (touch.phase == TouchPhase::Ended) FinishTap(frame);
}

void TapGestureRecognizer::FinishTap(const GestureFrame& frame) {
  trackedFinger.reset();  // the finger is up; the next tap may come
  ++_taps;
  _lastLift = frame.now;
  if (_taps < numberOfTapsRequired) return;
  if (MayBegin()) {
    SetState(GestureRecognizerState::Ended);
  } else {
    Fail();
  }
}

}  // namespace tf
