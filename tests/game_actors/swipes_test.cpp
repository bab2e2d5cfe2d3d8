/*
 * Feeds touches into a level frame by frame and reads the outcome from two statics of Swipes,
 * currentlyEndedDirection and longPressOn, from the log, or from a counter on a tapped object. The
 * statics belong to the class and not to a level, so a value can outlast the level that set it;
 * one test fixes which of the two a new component clears. Each test that feeds touches steps a
 * frame first. TapScene adds a collider on the TapReactable layer and, unless told otherwise, a
 * main camera, for taps that have to find an object.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "tests/support/level_fixture.h"
#include "tests/support/tap_counter.h"

namespace tf {
namespace {

// An empty level: the swipe input and nothing else.
using Level = testsupport::LevelFixture;

// The flick made and the direction left in the static afterwards. They differ for a flick straight
// along a screen axis: Right goes in, but Any stays, since only the four diagonals are reported.
struct DirectionCase {
  const char* name;
  GestureDirection flick;
  GestureDirection pending;
};

class SwipeDirections : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(SwipeDirections, FinishedSwipeLeavesItsDirectionPending) {
  Level s;
  s.Frames(1);
  s.Swipe(GetParam().flick);
  EXPECT_EQ(Swipes::currentlyEndedDirection, GetParam().pending);
}

INSTANTIATE_TEST_SUITE_P(
    Flicks, SwipeDirections,
    ::testing::Values(DirectionCase{"UpRight", GestureDirection::UpRight, GestureDirection::UpRight},
                      DirectionCase{"UpLeft", GestureDirection::UpLeft, GestureDirection::UpLeft},
                      DirectionCase{"DownRight", GestureDirection::DownRight, GestureDirection::DownRight},
                      DirectionCase{"DownLeft", GestureDirection::DownLeft, GestureDirection::DownLeft},
                      // Straight along a screen axis: one velocity component is zero.
                      DirectionCase{"StraightRight", GestureDirection::Right, GestureDirection::Any},
                      DirectionCase{"StraightUp", GestureDirection::Up, GestureDirection::Any}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing takes the UpRight result before the second flick, so DownLeft can only be there if the
// later swipe overwrites it.
TEST(Swipes, ANewSwipeReplacesThePendingOne) {
  Level s;
  s.Frames(1);
  s.Swipe(GestureDirection::UpRight);
  s.Swipe(GestureDirection::DownLeft);
  EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::DownLeft);
}

TEST(Swipes, EndsWhileTheFingerIsStillDown) {
  Level s;
  s.Frames(1);
  s.input.FeedTouch(0, TouchPhase::Began, s.Centre());
  s.world.Step();
  // About 141 pixels in one frame, which is some 21 inches a second at 400 dpi and 60 frames a
  // second. No Ended is fed, so the move itself has to set the direction.
  s.input.FeedTouch(0, TouchPhase::Moved, s.Centre() + Vec2{100.f, 100.f});
  s.world.Step();
  EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::UpRight);
}

TEST(Swipes, SlowDragIsNoSwipe) {
  Level s;
  s.Frames(1);
  Vec2 at = s.Centre();
  s.input.FeedTouch(0, TouchPhase::Began, at);
  for (int i = 0; i < 30; ++i) {  // 3 pixels a frame at 400 dpi: under one inch per second
    // Along the diagonal this is about 4.2 pixels a frame, or 0.64 inch a second.
    at += Vec2{3.f, 3.f};
    s.input.FeedTouch(0, TouchPhase::Moved, at);
    s.world.Step();
  }
  s.input.FeedTouch(0, TouchPhase::Ended, at);
  s.Frames(2);
  EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::Any);
}

TEST(Swipes, LongPressIsOnFromTheUpdateAfterItBeganUntilTheLift) {
  Level s;
  s.Frames(1);
  s.input.FeedTouch(0, TouchPhase::Began, s.Centre());
  s.Frames(12);  // 0.2 s: the press has just begun
  EXPECT_FALSE(Swipes::longPressOn);
  // The flag follows the press by an update, so it is still false after frame 12 and is read as
  // true only two frames later.
  s.Frames(2);
  EXPECT_TRUE(Swipes::longPressOn);
  s.input.FeedTouch(0, TouchPhase::Moved, s.Centre() + Vec2{300.f, 300.f});  // free to move now
  s.Frames(1);
  EXPECT_TRUE(Swipes::longPressOn);
  // The jump also counts as a swipe, so a long press and a pending direction can hold at the same
  // time.
  EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::UpRight);
  s.Frames(10);
  EXPECT_TRUE(Swipes::longPressOn);
  s.input.FeedTouch(0, TouchPhase::Ended, s.Centre() + Vec2{300.f, 300.f});
  s.Frames(2);
  EXPECT_FALSE(Swipes::longPressOn);
}

TEST(Swipes, PlainSwipeAndEarlyMovementNeverStartALongPress) {
  Level s;
  s.Frames(1);
  s.Swipe(GestureDirection::UpRight);
  // A third of a second, longer than the 0.2 s a press needs, so a press left running by the swipe
  // would show here.
  s.Frames(20);
  EXPECT_FALSE(Swipes::longPressOn);
  // Down, then more than 0.35 inch (140 pixels at 400 dpi) away before 0.2 s, then held.
  s.input.FeedTouch(0, TouchPhase::Began, s.Centre());
  s.world.Step();
  s.input.FeedTouch(0, TouchPhase::Moved, s.Centre() + Vec2{150.f, 0.f});
  s.Frames(40);
  EXPECT_FALSE(Swipes::longPressOn);
}

TEST(Swipes, CreationClearsThePendingSwipeButNotTheLongPress) {
  Level s;
  // Both statics are set after the level is built, so nothing done while building it can change
  // them. No frame is stepped before the checks: creating the component must clear the direction
  // by itself.
  Swipes::currentlyEndedDirection = GestureDirection::UpLeft;
  Swipes::longPressOn = true;  // left over from the previous level
  Swipes& swipes = s.world.CreateObject("next level's input").AddComponent<Swipes>();
  EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::Any);
  EXPECT_TRUE(Swipes::longPressOn);
  EXPECT_EQ(swipes.mask, 1 << 9);  // the layer named "TapReactable"
}

TEST(Swipes, DoubleTapIsLogged) {
  ScopedLogCapture log;
  Level s;
  s.Frames(1);
  // Each tap goes down and up within one frame, and the second follows 3 frames, or 0.05 s, after
  // the first.
  for (int i = 0; i < 2; ++i) {
    s.input.FeedTouch(0, TouchPhase::Began, s.Centre());
    s.input.FeedTouch(0, TouchPhase::Ended, s.Centre());
    s.Frames(3);
  }
  EXPECT_TRUE(log->Contains("Double tapped"));
}

using testsupport::TapCounter;

// The member order matters: the Level base comes first and provides the world, target is created
// in that world, and counter is then added to target.
struct TapScene : Level {
  Object& target = world.CreateObject("Magnet");
  TapCounter& counter = target.AddComponent<TapCounter>();

  explicit TapScene(bool withCamera = true) : Level() {
    target.SetLayer(Layers::NameToLayer("TapReactable"));
    target.AddComponent<BoxCollider>().SetSize(Vec3{1.f});
    if (withCamera) {
      Object& cam = world.CreateObject("Main Camera");
      cam.SetTag("MainCamera");
      cam.GetTransform().SetPosition({0.f, 0.f, -10.f});  // looking along +z at the target
      cam.AddComponent<Camera>().orthographic = true;
    }
    Frames(1);
  }
  void Tap() {
    input.FeedTouch(0, TouchPhase::Began, Centre());
    input.FeedTouch(0, TouchPhase::Ended, Centre());
    world.Step();
    world.Step();
  }
};

TEST(Swipes, TapReachesTheTapReactableAtOnce) {
  TapScene s;
  s.Tap();
  EXPECT_EQ(s.counter.reacted, 1);  // no waiting for a second tap
}

// A press that lifts where it came down is a tap, however long it was held.
TEST(Swipes, ASlowTapStillReachesTheTapReactable) {
  for (const float held : {0.25f, 0.6f, 2.f}) {
    TapScene s;
    s.input.FeedTouch(0, TouchPhase::Began, s.Centre());
    s.Seconds(held);
    s.input.FeedTouch(0, TouchPhase::Ended, s.Centre());
    s.Frames(2);
    EXPECT_EQ(s.counter.reacted, 1) << "held " << held << " s";
    EXPECT_FALSE(Swipes::longPressOn);
  }
}

TEST(Swipes, TapPassesThroughObjectsOnOtherLayers) {
  TapScene s;
  Object& wall = s.world.CreateObject("wall");
  // The 4-unit cube reaches from z = -7 to -3, between the camera at -10 and the target. It is
  // never put on the TapReactable layer, so the tap gets past it only if the search is limited by
  // layer.
  wall.GetTransform().SetPosition({0.f, 0.f, -5.f});
  wall.AddComponent<BoxCollider>().SetSize(Vec3{4.f});
  s.Tap();
  EXPECT_EQ(s.counter.reacted, 1);
}

TEST(Swipes, TapWithoutMainCameraIsIgnored) {
  TapScene s(false);
  s.Tap();
  EXPECT_EQ(s.counter.reacted, 0);
}

}  // namespace
}  // namespace tf
