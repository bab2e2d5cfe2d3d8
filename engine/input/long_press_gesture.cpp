/*
 * Runs the hold as a per-frame state machine: a new finger stamps the time, later frames measure
 * it, and the state read beforehand picks between waiting and running.
 */
#include "engine/input/long_press_gesture.h"

namespace tf {

namespace {
// Frame times are sums of float steps; a press held for exactly the minimum must count.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

void LongPressGestureRecognizer::OnFrame(const GestureFrame& frame) {
  if (TrackNewFinger(frame)) {
    _downTime = frame.now;
    return;
  }
  if (!trackedFinger) return;
  const GestureRecognizerState s = State();
  if (s == GestureRecognizerState::Ended || s == GestureRecognizerState::Failed) return;
  const Touch* touch = Find(frame, *trackedFinger);
  // A finger missing from the frame is treated like a canceled one.
  if (!touch || touch->phase == TouchPhase::Canceled) return Fail();
  Measure(*touch, frame);
  if (s == GestureRecognizerState::Possible) return WhileWaiting(*touch, frame);
  SetState(touch->phase == TouchPhase::Ended ? GestureRecognizerState::Ended : GestureRecognizerState::Executing);
}

void LongPressGestureRecognizer::WhileWaiting(const Touch& touch, const GestureFrame& frame) {
  const bool wandered = glm::length(touch.position - StartFocusPosition()) > thresholdUnits * frame.pixelsPerUnit;
  // Tested before the time, so a finger that lifts in the very frame the minimum passes still
  // fails.
  if (touch.phase == TouchPhase::Ended || wandered) return Fail();
  if (frame.now - _downTime + kTimeTolerance >= minimumDurationSeconds && MayBegin()) {
    SetState(GestureRecognizerState::Began);
  }
}

}  // namespace tf
