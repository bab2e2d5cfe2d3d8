/*
 * Each frame follows one source, a real finger if there is one and otherwise the mouse, and notes
 * where its press began. When the press ends, Classify takes the vector from start to end, drops
 * short ones and passes the unit vector to the table for that source. The result goes into the
 * static SwipeDirection.
 */
#include "game/input/swipe_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace tf {

Swipe SwipeManager::SwipeDirection = Swipe::None;

TF_REGISTER_ENUM(Swipe, "None", "Up", "Down", "Left", "Right", "UpRight", "UpLeft", "DownRight", "DownLeft");

TF_REGISTER_COMPONENT(SwipeManager) { type.Field("MinSwipeLength", &SwipeManager::MinSwipeLength); }

namespace {
// The first real finger; the mouse standing in for one is mouse input here.
const Touch* FirstTouch(const Input& input) {
  for (const Touch& t : input.Touches()) {
    if (t.fingerId >= 0) return &t;
  }
  return nullptr;
}
}  // namespace

void SwipeManager::Update() {
  const Input& input = GetWorld().GetModule<Input>();
  Vec2 end;
  if (FirstTouch(input)) {
    if (TouchPressEnded(input, end)) Classify(end, true);
  } else if (MousePressEnded(input, end)) {
    Classify(end, false);
  }
}

bool SwipeManager::TouchPressEnded(const Input& input, Vec2& end) {
  // Update calls this only after FirstTouch has found a finger; the dereference relies on that.
  const Touch& t = *FirstTouch(input);
  if (t.phase == TouchPhase::Began) _firstPressPos = t.position;
  if (t.phase != TouchPhase::Ended) return false;  // SwipeDirection keeps its value
  end = t.position;
  return true;
}

bool SwipeManager::MousePressEnded(const Input& input, Vec2& end) {
  if (input.GetMouseButtonDown()) {
    _firstPressPos = input.MousePosition();
  } else {
    // Unlike a touch result, a mouse result lasts only until the next mouse frame without a new
    // press. On the release frame this reset comes first and Classify then writes the result.
    SwipeDirection = Swipe::None;
  }
  if (!input.GetMouseButtonUp()) return false;
  end = input.MousePosition();
  return true;
}

void SwipeManager::Classify(Vec2 end, bool touch) {
  _secondPressPos = end;
  _currentSwipe = _secondPressPos - _firstPressPos;
  // Tested before normalising, since a zero vector has no direction. At the default of 5, a move
  // of (3, 3) is too short and (3, 4) just counts.
  if (glm::length(_currentSwipe) < MinSwipeLength) {
    SwipeDirection = Swipe::None;
    return;
  }
  _currentSwipe = glm::normalize(_currentSwipe);
  SwipeDirection = touch ? ClassifyTouch(_currentSwipe) : ClassifyMouse(_currentSwipe);
}

Swipe SwipeManager::ClassifyTouch(Vec2 s) {
  using D = GetCardinalDirections;
  // Above 0.5 means within 60 degrees of the axis, so these ranges overlap and the order decides:
  // an exact diagonal up and right is Up.
  if (glm::dot(s, D::Up) > 0.5f) return Log::Info("Up!"), Swipe::Up;
  if (glm::dot(s, D::Down) > 0.5f) return Log::Info("Down!"), Swipe::Down;
  if (glm::dot(s, D::Left) > 0.5f) return Log::Info("Left"), Swipe::Left;
  Log::Info("Right");
  return Swipe::Right;
}

Swipe SwipeManager::ClassifyMouse(Vec2 s) {
  using D = GetCardinalDirections;
  if (glm::dot(s, D::Up) > 0.5f) {
    // The dot product is x + y, so the split is off centre: straight up gives 1 and is UpRight,
    // while (-0.6, 0.8) gives 0.2 and is UpLeft.
    if (glm::dot(s, D::UpRight) > 0.25f) return Log::Info("UpRight"), Swipe::UpRight;
    return Log::Info("UpLeft"), Swipe::UpLeft;
  }
  if (glm::dot(s, D::Down) > 0.5f) {
    if (glm::dot(s, D::DownLeft) > 0.25f) return Log::Info("DownLeft"), Swipe::DownLeft;
    return Log::Info("DownRight"), Swipe::DownRight;
  }
  if (glm::dot(s, D::Left) > 0.5f) return Log::Info("Left"), Swipe::Left;
  Log::Info("Right");
  return Swipe::Right;
}

}  // namespace tf
