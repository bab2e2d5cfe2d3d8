// A level at rest must not touch the heap: every tile casts its two rays, every checker its four,
// and none of it allocates. This program counts allocations by replacing the global allocator.
#include <gtest/gtest.h>

#include "game/rocks/magnet.h"
#include "game/rocks/steel_rock.h"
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

TEST(SteadyFrame, AMagnetPullingAndPropsMovingAllocateNothing) {
  // A steel rock gliding down a long row towards a magnet; a gate's platform bobbing; a square
  // turning.
  const nlohmann::json onTile = {{"position", {0, 0.5, 0}}};
  testsupport::LevelParts parts;
  parts.legend = {{'X', {"Tile", {{"prefab", "SteelRock"}, {"transform", onTile}}}},
                  {'M', {"Tile", {{"prefab", "Magnet"}, {"id", "magnet"}, {"transform", {{"position", {0, 0.5, 0}}, {"rotation", {0, -90, 0}}}}}}}};
  parts.objects = R"({"id": "gate", "prefab": "RangeGate", "params": {"trigger": [0, 0, -1]}, "transform": {"position": [3, 0, 3]}},
                     {"id": "square", "prefab": "RotatingSquare", "transform": {"position": [0, 1, 3]}})";
  test::TileLevel s({"XTTTTTTTTTM"}, parts);
  s.Frames(2);
  s.Get<Magnet>("magnet").React();
  s.Frames(20);  // the pull has begun; the contact store has seen the rock over two tiles
  ASSERT_TRUE(s.Get<SteelRock>("on1_0_0").rockIsBusy);
  const long before = CountedAllocations();
  s.Frames(30);
  EXPECT_EQ(CountedAllocations() - before, 0);
  EXPECT_TRUE(s.Get<SteelRock>("on1_0_0").rockIsBusy) << "still gliding";
}

}  // namespace
}  // namespace tf
