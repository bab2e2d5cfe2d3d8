// Whole steps through real swipes: pushing rocks, refused pushes, the tile left behind and the
// undo of one step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game_tiles/level_scene.h"

namespace tf {
namespace {

using test::LevelScene;

class SwipeScenario : public ::testing::Test {
 protected:
  // Tiles x = 0..last on z = 0, the player on 0 and a rock on 1.
  void PlayerAndRock(int last) {
    s.Row(0, last);
    rock = &s.Rock(s.TileAt(1, 0));
    player = &s.Player(0, 0);
    s.Frames(2);
  }
  bool Walking() const { return player->currentlyWalking; }
  void WaitForStep() {
    for (int i = 0; i < 300 && (Walking() || rock->rockIsBusy); ++i) s.Frames(1);
  }
  float PlayerX() const { return player->GetTransform().Position().x; }
  float RockX() const { return rock->GetTransform().Position().x; }
  std::vector<std::string> Entry(size_t i) const {
    std::vector<std::string> names;
    for (const auto& b : s.manager->undoBasesHistory.at(i)) names.push_back(b->GetObject().Name());
    return names;
  }

  LevelScene s;
  PlayerMovement* player = nullptr;
  RockEntity* rock = nullptr;
};

TEST_F(SwipeScenario, PushedRockSlidesOneTileWhileThePlayerFollowsAtPushSpeed) {
  PlayerAndRock(3);
  s.Swipe(GestureDirection::DownRight);
  ASSERT_TRUE(Walking());
  EXPECT_TRUE(player->currentlyPushing);
  EXPECT_FLOAT_EQ(player->moveSpeed, test::kPushSpeed);
  // One tile at push speed for the player; 1.8 times that for the rock.
  s.Wait(1.f / test::kPushSpeed - 0.1f);
  EXPECT_TRUE(Walking());
  s.Wait(0.2f);
  EXPECT_FALSE(Walking());
  EXPECT_NEAR(PlayerX(), 1.f, 0.01f);
  EXPECT_TRUE(rock->rockIsBusy);
  WaitForStep();
  EXPECT_FLOAT_EQ(RockX(), 2.f);
  EXPECT_FLOAT_EQ(player->moveSpeed, test::kWalkSpeed);
  EXPECT_EQ(player->GetObject().Parent(), &s.TileAt(1, 0).GetObject());
  ASSERT_EQ(rock->lastPlacedTiles.size(), 1u);
  EXPECT_EQ(rock->lastPlacedTiles.back().Get(), &s.TileAt(1, 0).GetObject());
  s.Wait(1.f);
  EXPECT_FLOAT_EQ(s.TileAt(0, 0).GetTransform().LocalScale().y, SingleTile::kGoneScale);
}

enum class InTheWay { Rock, Imitator, FinishPoint, Edge };

struct RefusedCase {
  const char* name;
  InTheWay beyond;
};

class RefusedPush : public SwipeScenario, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPush, PushIsRefusedAndThePlayerOnlyTurns) {
  const InTheWay beyond = GetParam().beyond;
  s.Row(0, 1);
  if (beyond != InTheWay::Edge) s.Tile(2, 0, 0.f, beyond == InTheWay::FinishPoint ? "FinishPoint" : "Untagged");
  rock = &s.Rock(s.TileAt(1, 0));
  if (beyond == InTheWay::Rock) s.Rock(s.TileAt(2, 0), "second rock");
  if (beyond == InTheWay::Imitator) s.StandIn(s.TileAt(2, 0), "Imitator", test::kImitatorLayer);
  player = &s.Player(0, 0);
  s.Frames(2);
  const Vec3 facing = player->GetTransform().Forward();
  s.Swipe(GestureDirection::DownRight);
  s.Wait(1.f);
  EXPECT_FALSE(Walking());
  EXPECT_TRUE(player->onlyRotated);
  EXPECT_FLOAT_EQ(PlayerX(), 0.f);
  EXPECT_FLOAT_EQ(RockX(), 1.f);
  EXPECT_TRUE(rock->lastPlacedTiles.empty());
  EXPECT_NE(player->GetTransform().Forward(), facing);
  EXPECT_GT(player->GetTransform().Forward().x, 0.9f);
  EXPECT_FLOAT_EQ(s.TileAt(0, 0).GetTransform().LocalScale().y, SingleTile::kFullScale);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedPush,
                         ::testing::Values(RefusedCase{"TowardsARock", InTheWay::Rock},
                                           RefusedCase{"TowardsAnImitator", InTheWay::Imitator},
                                           RefusedCase{"TowardsTheFinishPoint", InTheWay::FinishPoint},
                                           RefusedCase{"OverTheEdge", InTheWay::Edge}),
                         [](const auto& info) { return std::string(info.param.name); });

// The second push comes while the rock still slides from the first: refused, the player only
// turns; the swipe stays pending, so the push happens by itself once the rock has arrived.
TEST_F(SwipeScenario, PushWhileTheRockStillSlidesIsRefused) {
  PlayerAndRock(4);
  s.Swipe(GestureDirection::DownRight);
  for (int i = 0; i < 120 && Walking(); ++i) s.Frames(1);
  ASSERT_TRUE(rock->rockIsBusy);
  s.Swipe(GestureDirection::DownRight);
  s.Frames(2);
  EXPECT_FALSE(Walking());
  EXPECT_TRUE(player->onlyRotated);
  EXPECT_NEAR(PlayerX(), 1.f, 0.01f);
  EXPECT_EQ(rock->lastPlacedTiles.size(), 1u);
  WaitForStep();
  s.Frames(2);
  WaitForStep();
  EXPECT_FLOAT_EQ(RockX(), 3.f);
  EXPECT_NEAR(PlayerX(), 2.f, 0.01f);
}

struct UndoTimingCase {
  const char* name;
  bool nextStepFirst;
  float firstTileScale;   // the tile left in the first step
  float secondTileScale;  // the tile left in the second step, if there is one
};

class TileLeftBehind : public SwipeScenario, public ::testing::WithParamInterface<UndoTimingCase> {};

TEST_P(TileLeftBehind, UndoBeforeTheNextStepGrowsItBackButNotAfter) {
  s.Row(0, 3);
  player = &s.Player(0, 0);
  s.Frames(2);
  s.Swipe(GestureDirection::DownRight);
  s.Wait(1.5f);
  ASSERT_FLOAT_EQ(s.TileAt(0, 0).GetTransform().LocalScale().y, SingleTile::kGoneScale);
  if (GetParam().nextStepFirst) {
    s.Swipe(GestureDirection::DownRight);
    s.Wait(0.6f);
  }
  s.undoEvent->Raise();
  s.Wait(1.5f);
  EXPECT_FLOAT_EQ(s.TileAt(0, 0).GetTransform().LocalScale().y, GetParam().firstTileScale);
  EXPECT_FLOAT_EQ(s.TileAt(1, 0).GetTransform().LocalScale().y, GetParam().secondTileScale);
  const bool firstBack = GetParam().firstTileScale == SingleTile::kFullScale;
  EXPECT_EQ(s.TileAt(0, 0).GetObject().GetComponent<Collider>()->Enabled(), firstBack);
  EXPECT_EQ(s.TileAt(0, 0).GetObject().Layer(), firstBack ? test::kTileLayer : test::kLockedLayer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TileLeftBehind,
    ::testing::Values(UndoTimingCase{"UndoBeforeTheNextStep", false, SingleTile::kFullScale, SingleTile::kFullScale},
                      UndoTimingCase{"UndoAfterTheNextStep", true, SingleTile::kGoneScale, SingleTile::kFullScale}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwipeScenario, PushAndTileLeftInOneStepFormOneEntryWithTheTileFirst) {
  PlayerAndRock(3);
  s.Tile(1, 1);
  s.Swipe(GestureDirection::DownRight);
  WaitForStep();
  // The rock registered when its slide began, the tile when the player had left it.
  std::vector<std::string> pending;
  for (const auto& b : s.manager->linkedListOfUndoBases) pending.push_back(b->GetObject().Name());
  EXPECT_EQ(pending, (std::vector<std::string>{"rock", "tile_0_0"}));
  s.Swipe(GestureDirection::UpRight);  // the next step closes this one
  // The push step itself closed the (empty) step before it.
  ASSERT_EQ(s.manager->undoBasesHistory.size(), 2u);
  EXPECT_TRUE(s.manager->undoBasesHistory[0].empty());
  EXPECT_EQ(Entry(1), (std::vector<std::string>{"tile_0_0", "rock"}));
  for (const char* name : {"tile_0_0", "rock"}) {
    EXPECT_FALSE(s.world.Find(name)->GetComponent<UndoEventListener>()->Enabled()) << name;
  }
}

TEST_F(SwipeScenario, UndoOfAPushSendsTheRockBackAndGrowsTheTile) {
  PlayerAndRock(3);
  s.Swipe(GestureDirection::DownRight);
  WaitForStep();
  s.Wait(1.f);
  s.undoEvent->Raise();
  s.Wait(1.5f);
  EXPECT_FLOAT_EQ(RockX(), 1.f);
  EXPECT_FLOAT_EQ(s.TileAt(0, 0).GetTransform().LocalScale().y, SingleTile::kFullScale);
  EXPECT_TRUE(rock->lastPlacedTiles.empty());
}

// An undo raised while the player is still walking off its tile takes nothing back; the tile
// then shrinks as usual and ends gone, open and locked, never gone but free.
TEST_F(SwipeScenario, UndoWhileWalkingOffATileTakesNothingBack) {
  s.Row(0, 2);
  player = &s.Player(0, 0);
  s.Frames(2);
  s.Swipe(GestureDirection::DownRight);
  // Off the tile's centre (its actor ray no longer sees the body), still over it.
  s.Frames(8);
  ASSERT_TRUE(Walking());
  ASSERT_GT(PlayerX(), 0.2f);
  ASSERT_LT(PlayerX(), 0.5f);
  s.undoEvent->Raise();
  s.Wait(1.5f);
  SingleTile& left = s.TileAt(0, 0);
  EXPECT_FLOAT_EQ(left.GetTransform().LocalScale().y, SingleTile::kGoneScale);
  EXPECT_FALSE(left.GetObject().GetComponent<Collider>()->Enabled());
  EXPECT_EQ(left.GetObject().Layer(), test::kLockedLayer);
  EXPECT_EQ(s.points->UndoPoints, 3);
}

// A push asked for again while the rock still slides stays pending; an undo raised meanwhile
// waits for the slide, so there is never more than one slide and the rock's path matches where
// it stands.
TEST_F(SwipeScenario, UndoDuringASlideWithAPushPendingRunsOneSlideAtATime) {
  PlayerAndRock(4);
  s.Swipe(GestureDirection::DownRight);
  for (int i = 0; i < 120 && Walking(); ++i) s.Frames(1);
  ASSERT_TRUE(rock->rockIsBusy);
  s.Swipe(GestureDirection::DownRight);  // refused for now, and kept
  s.undoEvent->Raise();
  WaitForStep();
  s.Frames(2);
  WaitForStep();
  s.Wait(1.f);
  EXPECT_FLOAT_EQ(RockX(), 1.f + static_cast<float>(rock->lastPlacedTiles.size()));
  EXPECT_FLOAT_EQ(RockX(), 3.f);
  EXPECT_NEAR(PlayerX(), 2.f, 0.01f);
  EXPECT_FLOAT_EQ(s.TileAt(3, 0).GetTransform().LocalScale().y, SingleTile::kFullScale);
}

// The twin pushes a rock while the player only walks: the undo takes back both, and the twin,
// standing where its rock goes back to, steps back onto the tile it came from.
TEST_F(SwipeScenario, UndoOfATwinsPushStepsTheTwinBack) {
  s.Row(0, 1);
  for (int x = 0; x <= 3; ++x) s.Tile(x, 2);
  rock = &s.Rock(s.TileAt(1, 2));
  player = &s.Player(0, 0);
  ImitatorMovement& twin = s.Imitator(0, 2);
  s.Frames(2);
  s.Swipe(GestureDirection::DownRight);
  WaitForStep();
  s.Wait(1.f);
  ASSERT_FLOAT_EQ(RockX(), 2.f);
  ASSERT_NEAR(twin.GetTransform().Position().x, 1.f, 0.01f);
  s.undoEvent->Raise();
  s.Wait(1.5f);
  EXPECT_FLOAT_EQ(RockX(), 1.f);
  EXPECT_NEAR(twin.GetTransform().Position().x, 0.f, 1e-4f);
  EXPECT_EQ(twin.GetObject().Parent(), &s.TileAt(0, 2).GetObject());
  EXPECT_NEAR(PlayerX(), 1.f, 0.01f) << "a walk is taken back by its tile; the walker stays";
  EXPECT_FLOAT_EQ(s.TileAt(0, 0).GetTransform().LocalScale().y, SingleTile::kFullScale);
  EXPECT_FLOAT_EQ(s.TileAt(0, 2).GetTransform().LocalScale().y, SingleTile::kFullScale);
  EXPECT_EQ(s.TileAt(1, 2).GetObject().Layer(), test::kTileLayer) << "free under the rock again";
  EXPECT_EQ(s.TileAt(0, 2).GetObject().Layer(), test::kLockedLayer) << "the twin stands on it";
  EXPECT_EQ(s.points->UndoPoints, 3) << "the event takes back; spending is the button's";
}

TEST_F(SwipeScenario, ThreePushesAndThreeRewindsBringTheRockHome) {
  PlayerAndRock(5);
  for (int i = 0; i < 3; ++i) {
    s.Swipe(GestureDirection::DownRight);
    WaitForStep();
  }
  ASSERT_FLOAT_EQ(RockX(), 4.f);
  ASSERT_NEAR(PlayerX(), 3.f, 0.01f);
  std::vector<float> visited;
  for (int i = 0; i < 3; ++i) {
    rock->RockRewindMove();
    s.Frames(1);  // the slide back begins on its first update
    WaitForStep();
    visited.push_back(RockX());
  }
  EXPECT_EQ(visited, (std::vector<float>{3.f, 2.f, 1.f}));
}

}  // namespace
}  // namespace tf
