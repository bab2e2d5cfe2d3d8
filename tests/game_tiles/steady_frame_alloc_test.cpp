// A level at rest must not touch the heap: every tile casts its two rays, every checker its four,
// and none of it allocates. This program counts allocations by replacing the global allocator.
#include <gtest/gtest.h>

#include "tests/game_tiles/level_scene.h"
#include "tests/support/counting_allocator.h"

namespace tf {
namespace {

TEST(SteadyFrame, TilesRocksAndCheckersAtRestAllocateNothing) {
  test::LevelScene s;
  for (int x = 0; x < 12; ++x)
    for (int z = 0; z < 12; ++z) s.Tile(x, z);
  for (int i = 1; i < 11; i += 3) s.Rock(s.TileAt(i, i), "rock" + std::to_string(i));
  s.StandIn(s.TileAt(5, 2), "Imitator", test::kImitatorLayer);
  s.Player(2, 1);
  s.Frames(5);
  const long before = CountedAllocations();
  s.Frames(10);
  EXPECT_EQ(CountedAllocations() - before, 0);
}

}  // namespace
}  // namespace tf
