// An idle or walking player must not touch the heap once warm. This program counts allocations
// by replacing the global allocator (nothing else here minds).
#include <gtest/gtest.h>

#include <new>

#include "tests/game_actors/actor_scene.h"
#include "tests/support/counting_allocator.h"

namespace tf {
namespace {

using testing::ActorScene;
using testing::PlayerParts;

long AllocationsOver(ActorScene& s, int frames) {
  const long before = CountedAllocations();
  s.Frames(frames);
  return CountedAllocations() - before;
}

TEST(SteadyFrame, IdlePlayerAllocatesNothing) {
  ActorScene s;
  s.AddTiles(-3, -3, 3, 3);
  s.AddPlayer(0, 0);
  s.AddSwipes();
  s.Frames(5);
  EXPECT_EQ(AllocationsOver(s, 30), 0);
}

TEST(SteadyFrame, WalkingBetweenTilesAllocatesNothing) {
  ActorScene s;
  s.AddTiles(0, 0, 6, 0);
  PlayerParts p = s.AddPlayer(0, 0);
  s.AddSwipes();
  s.Frames(2);
  s.PressAndSwipe(GestureDirection::DownRight);
  ASSERT_TRUE(s.RunUntil([&] { return testing::PositionOf(*p.object).x > 1.1f; }));
  EXPECT_EQ(AllocationsOver(s, 10), 0);  // the middle of the second tile's walk
  ASSERT_TRUE(p.movement->currentlyWalking);
  s.Lift();
}

}  // namespace
}  // namespace tf
