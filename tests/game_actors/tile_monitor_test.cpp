#include <gtest/gtest.h>

#include "tests/game_actors/actor_scene.h"

namespace tf {
namespace {

using testing::ActorScene;
using testing::kPlayerHeight;
using testing::PlayerParts;

// An imitator standing on grid (x, z): the tile's upward ray sees its body on layer 17.
Object& AddImitator(ActorScene& s, int x, int z) {
  Object& imitator = s.world.CreateObject("Imitator");
  imitator.SetTag("Imitator");
  imitator.GetTransform().SetPosition({float(x), kPlayerHeight, float(z)});
  Object& body = s.world.CreateObject("Body", &imitator);
  body.SetLayer(17);
  body.GetTransform().SetLocalPosition({0.f, 0.3f, 0.f});  // above the tile's centre
  body.AddComponent<BoxCollider>().SetSize({0.3f, 0.6f, 0.3f});
  return imitator;
}

struct SlotCase {
  MoveAxes axis;
  int x, z;
};

TEST(TileMonitor, FindsTheFourNeighboursAlongTheWorldAxes) {
  ActorScene s;
  Object& fwd = s.AddTile(0, -1);
  Object& back = s.AddTile(0, 1);
  Object& left = s.AddTile(-1, 0);
  Object& right = s.AddTile(1, 0);
  s.AddTile(0, 0);
  PlayerParts p = s.AddPlayer(0, 0);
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
  ActorScene s;
  s.AddTiles(-1, -1, 1, 1);
  PlayerParts p = s.AddPlayer(0, 0);
  s.Frames(1);
  for (auto axis : {MoveAxes::NONE, static_cast<MoveAxes>(7), static_cast<MoveAxes>(-3)}) {
    EXPECT_FALSE(p.monitor->CheckAvailableTileForCurrentAxis(axis));
    EXPECT_EQ(p.monitor->GetTileTarget(axis), p.object);
  }
}

TEST(TileMonitor, AGapEmptiesTheSlotInTheSameFrame) {
  ActorScene s;
  s.AddTile(0, 0);
  Object& right = s.AddTile(1, 0);
  PlayerParts p = s.AddPlayer(0, 0);
  s.Frames(1);
  ASSERT_EQ(p.monitor->rightTile.Get(), &right);
  right.GetComponent<BoxCollider>()->SetEnabled(false);
  p.monitor->CheckTiles();
  EXPECT_FALSE(p.monitor->rightTile);
  EXPECT_FALSE(p.monitor->CheckAvailableTileForCurrentAxis(MoveAxes::RIGHT));
}

TEST(TileMonitor, TileFartherThanOnePitchIsNotFound) {
  ActorScene s;
  s.AddTile(0, 0);
  s.AddTile(2, 0);  // its near edge is 1.5 away
  PlayerParts p = s.AddPlayer(0, 0);
  s.Frames(1);
  EXPECT_FALSE(p.monitor->rightTile);
}

TEST(TileMonitor, SomethingThatIsNoFreeTileIsNotOffered) {
  ActorScene s;
  s.AddTile(0, 0);
  Object& right = s.AddTile(1, 0);
  Object& plain = s.world.CreateObject("crate");  // on the tile layer, but no tile
  plain.SetLayer(testing::kTileLayer);
  plain.GetTransform().SetPosition({-1.f, 0.f, 0.f});
  plain.AddComponent<BoxCollider>().SetSize({1.f, 0.5f, 1.f});
  PlayerParts p = s.AddPlayer(0, 0);
  s.Frames(2);
  EXPECT_FALSE(p.monitor->leftTile);
  ASSERT_EQ(p.monitor->rightTile.Get(), &right);
  AddImitator(s, 1, 0);
  s.Frames(2);  // the tile notices its imitator, then the monitor reads it
  EXPECT_FALSE(p.monitor->rightTile);
  EXPECT_FALSE(p.monitor->CheckAvailableTileForCurrentAxis(MoveAxes::RIGHT));
}

TEST(TileMonitor, FinishPointIsRememberedForGood) {
  ActorScene s;
  s.AddTiles(0, 0, 3, 0);
  Object& finish = s.AddTile(0, 1, "FinishPoint");
  finish.GetComponent<SingleTile>()->SetTileType(TileTypes::INTERACTABLE);  // stays unlocked when occupied
  AddImitator(s, 0, 1);  // an imitator on it does not hide it
  PlayerParts p = s.AddPlayer(0, 0);
  s.AddSwipes();
  s.Frames(3);
  EXPECT_EQ(p.monitor->finishPointTileFound.Get(), &finish);
  EXPECT_FALSE(p.monitor->backwardTile);
  EXPECT_TRUE(p.monitor->CheckIsFinishPointTile(&finish));
  EXPECT_FALSE(p.monitor->CheckIsFinishPointTile(nullptr));
  EXPECT_FALSE(p.monitor->CheckIsFinishPointTile(p.monitor->GetTileTarget(MoveAxes::RIGHT)));
  s.Swipe(GestureDirection::DownRight);
  ASSERT_TRUE(s.RunUntil([&] { return !p.movement->currentlyWalking; }));
  s.Swipe(GestureDirection::DownRight);
  ASSERT_TRUE(s.RunUntil([&] { return !p.movement->currentlyWalking; }));
  EXPECT_EQ(p.monitor->finishPointTileFound.Get(), &finish);
}

TEST(TileMonitor, LockedTilesAreNoTargets) {
  ActorScene s;
  s.AddTile(0, 0);
  Object& right = s.AddTile(1, 0);
  PlayerParts p = s.AddPlayer(0, 0);
  s.Frames(1);
  right.GetComponent<SingleTile>()->LockTile();
  s.Frames(1);
  EXPECT_FALSE(p.monitor->rightTile);
}

}  // namespace
}  // namespace tf
