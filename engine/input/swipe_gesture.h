#pragma once
// A one-finger swipe. It qualifies once the finger moves at least minimumSpeedUnits inches per
// second and is at least minimumDistanceUnits inches from where it came down; its end direction
// comes from the signs of the velocity at that moment.
#include "engine/input/gesture_recognizer.h"

namespace tf {

// Screen directions, x right and y up; Any when the direction has no diagonal or axis.
enum class SwipeDirection { Left, Right, Down, DownLeft, DownRight, Up, UpLeft, UpRight, Any };

enum class SwipeEndMode {
  EndOnRelease,    // begins when it qualifies, executes while the finger moves, ends on the lift
  EndImmediately,  // ends as soon as it qualifies, while the finger may still be down
};

// The direction of a velocity. `directionThreshold` (0 to 1) says how far off the diagonal a
// swipe may lean and still count as diagonal: the smaller velocity component must be at least
// (1 - threshold) times the larger. At 1 every velocity with two non-zero components is diagonal
// and one with a zero component is Any; below 1 a swipe close to an axis is Left, Right, Up or
// Down.
SwipeDirection ClassifySwipe(Vec2 velocity, float directionThreshold);

class SwipeGestureRecognizer final : public GestureRecognizer {
 public:
  SwipeEndMode endMode = SwipeEndMode::EndOnRelease;
  float minimumSpeedUnits = 3.0f;     // inches per second
  float minimumDistanceUnits = 0.05f; // inches from the start
  float directionThreshold = 0.5f;

  SwipeDirection EndDirection() const { return _endDirection; }
  void SetEndDirection(SwipeDirection d) { _endDirection = d; }

 protected:
  void OnFrame(const GestureFrame& frame) override;

 private:
  bool Qualifies(const GestureFrame& frame) const;
  void WhilePossible(const Touch& touch, const GestureFrame& frame);
  void WhileRunning(const Touch& touch, const GestureFrame& frame);

  SwipeDirection _endDirection = SwipeDirection::Any;
};

}  // namespace tf
