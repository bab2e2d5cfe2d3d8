/*
 * Builds small levels from text maps and checks which neighbouring tiles the player's monitor
 * offers as targets. Each test takes the player's parts, steps frames so that the monitor looks
 * around, and reads its direction slots, which hold a tile or nothing.
 * CheckAvailableTileForCurrentAxis and GetTileTarget answer per axis from the same findings. The
 * finish tile is kept apart from the slots, in finishPointTileFound, and outlasts them.
 */
#include <gtest/gtest.h>

#include "tests/support/level_fixture.h"

namespace tf {
namespace {

using testsupport::LevelFixture;
using testsupport::PlayerParts;

TEST(TileMonitor, FindsTheFourNeighboursAlongTheWorldAxes) {
  LevelFixture s({".T.",
                  "TST",
                  ".T."});
  // Cells are counted from the start tile S, and the second number grows towards the upper rows of
  // the map, so forward is the row below S.
  Object& fwd = s.TileAt(0, -1);
  Object& back = s.TileAt(0, 1);
  Object& left = s.TileAt(-1, 0);
  Object& right = s.TileAt(1, 0);
  PlayerParts p = s.Player();
  s.Frames(1);
  EXPECT_EQ(p.monitor->forwardTile.Get(), &fwd);
  EXPECT_EQ(p.monitor->backwardTile.Get(), &back);
  EXPECT_EQ(p.monitor->leftTile.Get(), &left);
  EXPECT_EQ(p.monitor->rightTile.Get(), &right);
  for (const auto& [axis, tile] : {std::pair{MoveAxes::FORWARD, &fwd}, std::pair{MoveAxes::BACKWARD, &back},
                                   std::pair{MoveAxes::LEFT, &left}, std::pair{MoveAxes::RIGHT, &right}}) {
    EXPECT_TRUE(p.monitor->CheckAvailableTileForCurrentAxis(axis));
    EXPECT_EQ(p.monitor->GetTileTarget(axis), tile);
  }
}

TEST(TileMonitor, NoneAndUndefinedAxesAimAtThePlayer) {
  LevelFixture s({"TTT",
                  "TST",
                  "TTT"});
  PlayerParts p = s.Player();
  s.Frames(1);
  // All eight cells around the player are tiles, yet these axes yield the player's own object and
  // not null. A caller has to ask CheckAvailableTileForCurrentAxis to tell this from a real
  // target.
  for (auto axis : {MoveAxes::NONE, static_cast<MoveAxes>(7), static_cast<MoveAxes>(-3)}) {
    EXPECT_FALSE(p.monitor->CheckAvailableTileForCurrentAxis(axis));
    EXPECT_EQ(p.monitor->GetTileTarget(axis), p.object);
  }
}

TEST(TileMonitor, AGapEmptiesTheSlotInTheSameFrame) {
  LevelFixture s({"ST"});
  Object& right = s.TileAt(1, 0);
  PlayerParts p = s.Player();
  s.Frames(1);
  ASSERT_EQ(p.monitor->rightTile.Get(), &right);
  // Without its collider the tile cannot be found, and the direct CheckTiles call must empty the
  // slot with no frame in between.
  right.GetComponent<BoxCollider>()->SetEnabled(false);
  p.monitor->CheckTiles();
  EXPECT_FALSE(p.monitor->rightTile);
  EXPECT_FALSE(p.monitor->CheckAvailableTileForCurrentAxis(MoveAxes::RIGHT));
}

TEST(TileMonitor, TileFartherThanOnePitchIsNotFound) {
  LevelFixture s({"S.T"});  // the far tile's near edge is 1.5 away
  PlayerParts p = s.Player();
  s.Frames(1);
  EXPECT_FALSE(p.monitor->rightTile);
}

TEST(TileMonitor, SomethingThatIsNoFreeTileIsNotOffered) {
  // On the tile layer, but no tile.
  LevelFixture s({"ST"}, {.objects = R"({"id": "crate", "layer": "Tile", "transform": {"position": [-1, 0, 0]},
                                        "components": [{"type": "BoxCollider", "size": [1, 0.5, 1]}]})"});
  Object& right = s.TileAt(1, 0);
  PlayerParts p = s.Player();
  s.Frames(2);
  // The crate has the layer and a collider in the left cell, so an empty slot shows that the
  // monitor also asks whether the thing is a tile.
  EXPECT_FALSE(p.monitor->leftTile);
  ASSERT_EQ(p.monitor->rightTile.Get(), &right);
  s.AddToCell("Imitator", "imitator", 1, 0, LevelFixture::kActorHeight);
  s.Frames(2);  // the tile notices its imitator, then the monitor reads it
  EXPECT_FALSE(p.monitor->rightTile);
  EXPECT_FALSE(p.monitor->CheckAvailableTileForCurrentAxis(MoveAxes::RIGHT));
}

TEST(TileMonitor, FinishPointIsRememberedForGood) {
  // An imitator (that copies nothing) on the finish tile does not hide it.
  LevelFixture s({"G...",
                  "STTT"},
                 {.legend = {{'G', {"FinishTile", LevelFixture::StillTwin()}}}});
  Object& finish = s.TileAt(0, 1);
  finish.GetComponent<SingleTile>()->SetTileType(TileTypes::INTERACTABLE);  // stays unlocked when occupied
  PlayerParts p = s.Player();
  s.Frames(3);
  EXPECT_EQ(p.monitor->finishPointTileFound.Get(), &finish);
  // The finish is in the backward cell, but its occupant keeps it out of the slot; only the
  // remembered pointer names it.
  EXPECT_FALSE(p.monitor->backwardTile);
  EXPECT_TRUE(p.monitor->CheckIsFinishPointTile(&finish));
  EXPECT_FALSE(p.monitor->CheckIsFinishPointTile(nullptr));
  EXPECT_FALSE(p.monitor->CheckIsFinishPointTile(p.monitor->GetTileTarget(MoveAxes::RIGHT)));
  // Tiles continue only to the right, so these moves lead away from the finish, and each is waited
  // out before the next.
  s.Swipe(GestureDirection::DownRight);
  ASSERT_TRUE(s.RunUntil([&] { return !p.movement->currentlyWalking; }));
  s.Swipe(GestureDirection::DownRight);
  ASSERT_TRUE(s.RunUntil([&] { return !p.movement->currentlyWalking; }));
  EXPECT_EQ(p.monitor->finishPointTileFound.Get(), &finish);
}

TEST(TileMonitor, LockedTilesAreNoTargets) {
  LevelFixture s({"ST"});
  Object& right = s.TileAt(1, 0);
  PlayerParts p = s.Player();
  s.Frames(1);
  // The monitor has already found this tile in the first frame, so it must drop it again on the
  // next one.
  right.GetComponent<SingleTile>()->LockTile();
  s.Frames(1);
  EXPECT_FALSE(p.monitor->rightTile);
}

}  // namespace
}  // namespace tf
