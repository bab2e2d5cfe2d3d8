#pragma once
// Drives a test world the way a player would: frames, and one finger fed through the world's
// Input (pixels, origin bottom-left), so that the game's real gesture recognizers read it. The
// game suites' scene helpers derive from it and add their own builders.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/script_input.h"
#include "engine/render/camera.h"
#include "game/input/swipes.h"

namespace tf::testsupport {

class SceneDriver {
 public:
  // Fast and long enough for any swipe recognizer of the game, as in a script's swipe.
  static constexpr float kSwipePixels = ScriptInput::kFlickPixels;

  World world;
  Input& input = world.GetModule<Input>();

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  // Whole frames of 1/60 s covering about `s` seconds.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
  // Runs frames until the condition holds; false if it never did within the limit.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      world.Step();
    }
    return done();
  }

  static Vec2 ScreenDelta(GestureDirection d) {
    switch (d) {
      case GestureDirection::UpRight: return {1.f, 1.f};
      case GestureDirection::UpLeft: return {-1.f, 1.f};
      case GestureDirection::DownRight: return {1.f, -1.f};
      case GestureDirection::DownLeft: return {-1.f, -1.f};
      case GestureDirection::Up: return {0.f, 1.f};
      case GestureDirection::Down: return {0.f, -1.f};
      case GestureDirection::Left: return {-1.f, 0.f};
      case GestureDirection::Right: return {1.f, 0.f};
      case GestureDirection::Any: break;
    }
    return {0.f, 0.f};
  }
  Vec2 Centre() const { return input.ScreenSize() * 0.5f; }

  // A quick flick from the middle of the screen: down, one fast move, lift; runs the frames
  // until the lift is seen.
  void Swipe(GestureDirection d) {
    const Vec2 start = Centre();
    const Vec2 end = start + ScreenDelta(d) * kSwipePixels;
    input.FeedTouch(0, TouchPhase::Began, start);
    world.Step();
    input.FeedTouch(0, TouchPhase::Moved, end);
    world.Step();
    input.FeedTouch(0, TouchPhase::Ended, end);
    world.Step();
  }
  // Press, rest past the long-press time, then swipe without lifting; the finger stays down
  // until Lift.
  void PressAndSwipe(GestureDirection d, int restFrames = 18) {
    _held = Centre();
    input.FeedTouch(0, TouchPhase::Began, _held);
    Frames(restFrames);
    _held += ScreenDelta(d) * kSwipePixels;
    input.FeedTouch(0, TouchPhase::Moved, _held);
    world.Step();
  }
  void Lift() {
    input.FeedTouch(0, TouchPhase::Ended, _held);
    world.Step();
  }
  void TapScreen(Vec2 at) {
    input.FeedTouch(0, TouchPhase::Began, at);
    input.FeedTouch(0, TouchPhase::Ended, at);
    world.Step();
    world.Step();
  }
  // A component on a new child of `parent`, `height` above its pivot (an actor's checkers).
  template <class T>
  T& AddOnChild(Object& parent, const char* name, float height) {
    Object& child = world.CreateObject(name, &parent);
    child.GetTransform().SetLocalPosition({0.f, height, 0.f});
    return child.AddComponent<T>();
  }
  // A tap on the screen point where the main camera sees this world point.
  void TapWorld(const Vec3& point) {
    Camera* cam = Camera::Main(world);
    ASSERT_NE(cam, nullptr);
    const Vec3 s = cam->WorldToScreenPoint(point);
    TapScreen({s.x, s.y});
  }

 private:
  Vec2 _held{0.f};
};

}  // namespace tf::testsupport
