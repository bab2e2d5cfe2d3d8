/*
 * Follows one finger and turns its velocity into a direction. Each frame measures the touch first,
 * because the qualifying test and the classification both read the measured values. Distance may
 * build up slowly, but the speed must be met in the frame that qualifies.
 */
#include "engine/input/swipe_gesture.h"

#include <algorithm>
#include <cmath>

namespace tf {

SwipeDirection ClassifySwipe(Vec2 v, float directionThreshold) {
  const float ax = std::fabs(v.x), ay = std::fabs(v.y);
  const float major = std::max(ax, ay), minor = std::min(ax, ay);
  if (major == 0.f) return SwipeDirection::Any;
  const float t = std::clamp(directionThreshold, 0.f, 1.f);
  // With a threshold of 0.5, (100, 60) passes since 60 >= 50 and gives UpRight, while (100, 40)
  // falls through to Right.
  if (minor >= (1.f - t) * major) {
    // Reached at threshold 1, where the bound is 0 and even (100, 0) passes.
    if (v.x == 0.f || v.y == 0.f) return SwipeDirection::Any;  // a zero component has no sign
    if (v.x > 0.f) return v.y > 0.f ? SwipeDirection::UpRight : SwipeDirection::DownRight;
    return v.y > 0.f ? SwipeDirection::UpLeft : SwipeDirection::DownLeft;
  }
  if (ax >= ay) return v.x > 0.f ? SwipeDirection::Right : SwipeDirection::Left;
  return v.y > 0.f ? SwipeDirection::Up : SwipeDirection::Down;
}

bool SwipeGestureRecognizer::Qualifies(const GestureFrame& frame) const {
  const float speed = glm::length(Velocity());
  const float distance = glm::length(FocusPosition() - StartFocusPosition());
  // The first test keeps a still finger from qualifying when the minimum speed is set to 0.
  return speed > 0.f && speed >= minimumSpeedUnits * frame.pixelsPerUnit &&
         distance >= minimumDistanceUnits * frame.pixelsPerUnit;
}

void SwipeGestureRecognizer::OnFrame(const GestureFrame& frame) {
  if (TrackNewFinger(frame)) {
    _endDirection = SwipeDirection::Any;
    return;  // a touch that just came down has not moved yet
  }
  if (!trackedFinger) return;
  const GestureRecognizerState s = State();
  if (s == GestureRecognizerState::Ended || s == GestureRecognizerState::Failed) return;
  const Touch* touch = Find(frame, *trackedFinger);
  if (!touch || touch->phase == TouchPhase::Canceled) return Fail();
  Measure(*touch, frame);
  if (s == GestureRecognizerState::Possible) {
    WhilePossible(*touch, frame);
  } else {
    WhileRunning(*touch, frame);
  }
}

void SwipeGestureRecognizer::WhilePossible(const Touch& touch, const GestureFrame& frame) {
  const bool lifted = touch.phase == TouchPhase::Ended;
  // While the finger stays down, a miss or a refusal leaves the state Possible, so the next frame
  // tries again; only a lift fails it.
  if (!Qualifies(frame) || !MayBegin()) {
    if (lifted) Fail();
    return;
  }
  _endDirection = ClassifySwipe(Velocity(), directionThreshold);
  // A lift in the qualifying frame goes straight to Ended, without Began.
  if (endMode == SwipeEndMode::EndImmediately || lifted) {
    SetState(GestureRecognizerState::Ended);
  } else {
    SetState(GestureRecognizerState::Began);
  }
}

void SwipeGestureRecognizer::WhileRunning(const Touch& touch, const GestureFrame&) {
  // The direction follows the latest movement; a resting finger keeps the last one.
  if (touch.deltaPosition != Vec2{0.f}) _endDirection = ClassifySwipe(Velocity(), directionThreshold);
  SetState(touch.phase == TouchPhase::Ended ? GestureRecognizerState::Ended : GestureRecognizerState::Executing);
}

}  // namespace tf
