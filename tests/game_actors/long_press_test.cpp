// The press-rest-swipe walk goes on tile after tile whatever the frame rate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/input/swipes.h"
#include "tests/support/level_fixture.h"

namespace tf {
namespace {

using testsupport::LevelFixture;
using testsupport::PlayerParts;
using testsupport::PositionOf;

// One frame length to walk the row with.
struct RateCase {
  const char* name;
  float dt;
  bool stall;  // one frame of a quarter second while the first tile is being walked
};

class LongPressWalk : public ::testing::TestWithParam<RateCase> {};

TEST_P(LongPressWalk, WalksTheWholeRowAtAnyFrameRate) {
  const RateCase& c = GetParam();
  LevelFixture s({"STTTTT"});
  // Makes every plain Step() last dt. At speed 3 a frame then covers 0.05 units at 60 frames per
  // second and 0.2 at 15.
  s.world.GetTime().fixedStep = c.dt;
  PlayerParts p = s.Player();
  ASSERT_FLOAT_EQ(p.movement->moveSpeed, 3.f) << "the walking speed the rates below are about";
  s.Frames(2);
  // Press, rest past the long-press time, swipe without lifting.
  Vec2 finger = s.Centre();
  s.input.FeedTouch(0, TouchPhase::Began, finger);
  // Rounds up and adds a frame so the rest outlasts 0.3 seconds: at 15 frames per second, 4.5
  // becomes 5, plus 1 is 6 frames or 0.4 seconds.
  s.Frames(static_cast<int>(std::ceil(0.3f / c.dt)) + 1);
  ASSERT_TRUE(Swipes::longPressOn);
  finger += testsupport::SceneDriver::ScreenDelta(GestureDirection::DownRight) * testsupport::SceneDriver::kSwipePixels;
  s.input.FeedTouch(0, TouchPhase::Moved, finger);
  s.world.Step();
  ASSERT_TRUE(p.movement->currentlyWalking);
  if (c.stall) {
    ASSERT_TRUE(s.RunUntil([&] { return PositionOf(*p.object).x > 0.5f; }));
    // At speed 3 this frame is worth 0.75 units, so from just past 0.5 it reaches beyond the tile
    // centre at 1.
    s.world.Step(0.25f);
  }
  float time = 0.f;
  // Five tiles need about 1.7 seconds; the limit only keeps a walk that never ends from hanging
  // the test.
  while (p.movement->currentlyWalking && time < 4.f) {
    s.world.Step();
    time += c.dt;
  }
  EXPECT_NEAR(PositionOf(*p.object).x, 5.f, 0.01f) << "the walk stopped early";
  EXPECT_FALSE(p.movement->currentlyWalking);
  // The finger stays down until now because lifting it ends the walk at the next centre.
  s.input.FeedTouch(0, TouchPhase::Ended, finger);
  s.world.Step();
}

INSTANTIATE_TEST_SUITE_P(Rates, LongPressWalk,
                         ::testing::Values(RateCase{"At60", 1.f / 60.f, false}, RateCase{"At30", 1.f / 30.f, false},
                                           RateCase{"At20", 1.f / 20.f, false}, RateCase{"At15", 1.f / 15.f, false},
                                           RateCase{"At60WithAStalledFrame", 1.f / 60.f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf
