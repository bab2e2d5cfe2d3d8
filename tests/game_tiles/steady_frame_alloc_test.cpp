// A level at rest must not touch the heap: every tile casts its two rays, every checker its four,
// and none of it allocates. This program counts allocations by replacing the global allocator.
#include <gtest/gtest.h>

#include "tests/game_tiles/tile_level.h"
#include "tests/support/counting_allocator.h"

namespace tf {
namespace {

TEST(SteadyFrame, TilesRocksAndCheckersAtRestAllocateNothing) {
  // Twelve by twelve tiles, rocks on a diagonal, an imitator and the player.
  std::vector<std::string> rows(12, std::string(12, 'T'));
  for (int i = 1; i < 11; i += 3) rows[size_t(i)][size_t(i)] = 'R';
  rows[2][5] = 'I';
  rows[1][2] = 'S';
  test::TileLevel s(rows);
  s.Frames(5);
  const long before = CountedAllocations();
  s.Frames(10);
  EXPECT_EQ(CountedAllocations() - before, 0);
}

}  // namespace
}  // namespace tf
