// An idle or walking player must not touch the heap once warm. This program counts allocations
// by replacing the global allocator (nothing else here minds).
#include <gtest/gtest.h>

#include <new>

#include "tests/support/level_fixture.h"
#include "tests/support/counting_allocator.h"

namespace tf {
namespace {

using testsupport::LevelFixture;
using testsupport::PlayerParts;

long AllocationsOver(LevelFixture& s, int frames) {
  const long before = CountedAllocations();
  s.Frames(frames);
  return CountedAllocations() - before;
}

TEST(SteadyFrame, IdlePlayerAllocatesNothing) {
  LevelFixture s({"TTTTTTT", "TTTTTTT", "TTTTTTT", "TTTSTTT", "TTTTTTT", "TTTTTTT", "TTTTTTT"});
  s.Frames(5);
  EXPECT_EQ(AllocationsOver(s, 30), 0);
}

TEST(SteadyFrame, WalkingBetweenTilesAllocatesNothing) {
  // At 2 units a second the ten frames after x = 1.1 lie between the tile events: a tile left
  // behind starts its shrink routines (whose frames are allocated) at about x = 1.0 and 1.6.
  LevelFixture s({"STTTTTT"}, {.player = R"({"components": [{"type": "PlayerMovement", "moveSpeed": 2}]})"});
  PlayerParts p = s.Player();
  s.Frames(2);
  s.PressAndSwipe(GestureDirection::DownRight);
  ASSERT_TRUE(s.RunUntil([&] { return testsupport::PositionOf(*p.object).x > 1.1f; }));
  EXPECT_EQ(AllocationsOver(s, 10), 0);  // the middle of the second tile's walk
  ASSERT_TRUE(p.movement->currentlyWalking);
  s.Lift();
}

}  // namespace
}  // namespace tf
