// Whole steps through real swipes: pushing rocks, refused pushes, the tile left behind and the
// undo of one step.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <optional>

#include "engine/ui/rect_transform.h"
#include "game/actors/imitator_movement.h"
#include "game/undo/rock_undo.h"
#include "game/undo/undo_event_listener.h"
#include "tests/game_tiles/tile_level.h"

namespace tf {
namespace {

using test::TileLevel;
using testsupport::LevelFixture;


class SwipeScenario : public ::testing::Test {
 protected:
  void Level(std::vector<std::string> rows) {
    level.emplace(std::move(rows), testsupport::LevelParts{.legend = {{'C', {"Tile", LevelFixture::StillTwin()}}}});
    player = &S().Get<PlayerMovement>("player");
    walkSpeed = player->moveSpeed;
    pushSpeed = player->rockPushMoveSpeed;
    // The rock next to the player, at world x = 1.
    if (Object* next = S().Find(LevelFixture::CellId("rock", S().ColumnOf(1), S().RowOf(0)))) {
      rock = next->GetComponent<RockEntity>();
    }
    S().Frames(2);
  }
  // Tiles x = 0..last on z = 0, the player on 0 and a rock on 1.
  void PlayerAndRock(int last) { Level({"SR" + std::string(size_t(last - 1), 'T')}); }
  TileLevel& S() { return *level; }
  bool Walking() const { return player->currentlyWalking; }
  void WaitForStep() {
    for (int i = 0; i < 300 && (Walking() || rock->rockIsBusy); ++i) S().Frames(1);
  }
  float PlayerX() const { return player->GetTransform().Position().x; }
  float RockX() const { return rock->GetTransform().Position().x; }
  std::vector<std::string> Entry(size_t i) {
    std::vector<std::string> names;
    for (const auto& b : S().manager.undoBasesHistory.at(i)) names.push_back(S().IdOf(b->GetObject()));
    return names;
  }

  std::optional<TileLevel> level;
  PlayerMovement* player = nullptr;
  RockEntity* rock = nullptr;
  float walkSpeed = 0.f;
  float pushSpeed = 0.f;
};

TEST_F(SwipeScenario, PushedRockSlidesOneTileWhileThePlayerFollowsAtPushSpeed) {
  PlayerAndRock(3);
  S().Swipe(GestureDirection::DownRight);
  ASSERT_TRUE(Walking());
  EXPECT_TRUE(player->currentlyPushing);
  EXPECT_FLOAT_EQ(player->moveSpeed, pushSpeed);
  // One tile at push speed for the player; 1.8 times that for the rock.
  S().Wait(1.f / pushSpeed - 0.1f);
  EXPECT_TRUE(Walking());
  S().Wait(0.2f);
  EXPECT_FALSE(Walking());
  EXPECT_NEAR(PlayerX(), 1.f, 0.01f);
  EXPECT_TRUE(rock->rockIsBusy);
  WaitForStep();
  EXPECT_FLOAT_EQ(RockX(), 2.f);
  EXPECT_FLOAT_EQ(player->moveSpeed, walkSpeed);
  EXPECT_EQ(player->GetObject().Parent(), &S().TileOf(1, 0).GetObject());
  ASSERT_EQ(rock->lastPlacedTiles.size(), 1u);
  EXPECT_EQ(rock->lastPlacedTiles.back().Get(), &S().TileOf(1, 0).GetObject());
  S().Wait(1.f);
  EXPECT_FLOAT_EQ(S().TileOf(0, 0).GetTransform().LocalScale().y, SingleTile::kGoneScale);
}

enum class InTheWay { Rock, Imitator, FinishPoint, Edge };

struct RefusedCase {
  const char* name;
  InTheWay beyond;
};

class RefusedPush : public SwipeScenario, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPush, PushIsRefusedAndThePlayerOnlyTurns) {
  static const std::map<InTheWay, std::string> kRows = {
      {InTheWay::Rock, "SRR"}, {InTheWay::Imitator, "SRC"}, {InTheWay::FinishPoint, "SRF"}, {InTheWay::Edge, "SR"}};
  Level({kRows.at(GetParam().beyond)});
  const Vec3 facing = player->GetTransform().Forward();
  S().Swipe(GestureDirection::DownRight);
  S().Wait(1.f);
  EXPECT_FALSE(Walking());
  EXPECT_TRUE(player->onlyRotated);
  EXPECT_FLOAT_EQ(PlayerX(), 0.f);
  EXPECT_FLOAT_EQ(RockX(), 1.f);
  EXPECT_TRUE(rock->lastPlacedTiles.empty());
  EXPECT_NE(player->GetTransform().Forward(), facing);
  EXPECT_GT(player->GetTransform().Forward().x, 0.9f);
  EXPECT_FLOAT_EQ(S().TileOf(0, 0).GetTransform().LocalScale().y, SingleTile::kFullScale);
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
  S().Swipe(GestureDirection::DownRight);
  for (int i = 0; i < 120 && Walking(); ++i) S().Frames(1);
  ASSERT_TRUE(rock->rockIsBusy);
  S().Swipe(GestureDirection::DownRight);
  S().Frames(2);
  EXPECT_FALSE(Walking());
  EXPECT_TRUE(player->onlyRotated);
  EXPECT_NEAR(PlayerX(), 1.f, 0.01f);
  EXPECT_EQ(rock->lastPlacedTiles.size(), 1u);
  WaitForStep();
  S().Frames(2);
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
  Level({"STTT"});
  S().Swipe(GestureDirection::DownRight);
  S().Wait(1.5f);
  ASSERT_FLOAT_EQ(S().TileOf(0, 0).GetTransform().LocalScale().y, SingleTile::kGoneScale);
  if (GetParam().nextStepFirst) {
    S().Swipe(GestureDirection::DownRight);
    S().Wait(0.6f);
  }
  S().undoEvent.Raise();
  S().Wait(1.5f);
  EXPECT_FLOAT_EQ(S().TileOf(0, 0).GetTransform().LocalScale().y, GetParam().firstTileScale);
  EXPECT_FLOAT_EQ(S().TileOf(1, 0).GetTransform().LocalScale().y, GetParam().secondTileScale);
  const bool firstBack = GetParam().firstTileScale == SingleTile::kFullScale;
  EXPECT_EQ(S().TileOf(0, 0).GetObject().GetComponent<Collider>()->Enabled(), firstBack);
  EXPECT_EQ(S().TileOf(0, 0).GetObject().Layer(), firstBack ? test::kTileLayer : test::kLockedLayer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TileLeftBehind,
    ::testing::Values(UndoTimingCase{"UndoBeforeTheNextStep", false, SingleTile::kFullScale, SingleTile::kFullScale},
                      UndoTimingCase{"UndoAfterTheNextStep", true, SingleTile::kGoneScale, SingleTile::kFullScale}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwipeScenario, PushAndTileLeftInOneStepFormOneEntryWithTheTileFirst) {
  Level({".T..", "SRTT"});
  S().Swipe(GestureDirection::DownRight);
  WaitForStep();
  // The rock registered when its slide began, the tile when the player had left it.
  std::vector<std::string> pending;
  for (const auto& b : S().manager.linkedListOfUndoBases) pending.push_back(S().IdOf(b->GetObject()));
  EXPECT_EQ(pending, (std::vector<std::string>{"rock_1_1", "tile_0_1"}));
  S().Swipe(GestureDirection::UpRight);  // the next step closes this one
  // The push step itself closed the (empty) step before it.
  ASSERT_EQ(S().manager.undoBasesHistory.size(), 2u);
  EXPECT_TRUE(S().manager.undoBasesHistory[0].empty());
  EXPECT_EQ(Entry(1), (std::vector<std::string>{"tile_0_1", "rock_1_1"}));
  for (const char* id : {"tile_0_1", "rock_1_1"}) {
    EXPECT_FALSE(S().Get<UndoEventListener>(id).Enabled()) << id;
  }
}

TEST_F(SwipeScenario, UndoOfAPushSendsTheRockBackAndGrowsTheTile) {
  PlayerAndRock(3);
  S().Swipe(GestureDirection::DownRight);
  WaitForStep();
  S().Wait(1.f);
  S().undoEvent.Raise();
  S().Wait(1.5f);
  EXPECT_FLOAT_EQ(RockX(), 1.f);
  EXPECT_FLOAT_EQ(S().TileOf(0, 0).GetTransform().LocalScale().y, SingleTile::kFullScale);
  EXPECT_TRUE(rock->lastPlacedTiles.empty());
}

// An undo raised while the player is still walking off its tile takes nothing back; the tile
// then shrinks as usual and ends gone, open and locked, never gone but free.
TEST_F(SwipeScenario, UndoWhileWalkingOffATileTakesNothingBack) {
  Level({"STT"});
  S().Swipe(GestureDirection::DownRight);
  // Off the tile's centre (its actor ray no longer sees the body), still over it.
  for (int i = 0; i < 30 && PlayerX() <= 0.25f; ++i) S().Frames(1);
  ASSERT_TRUE(Walking());
  ASSERT_GT(PlayerX(), 0.2f);
  ASSERT_LT(PlayerX(), 0.5f);
  S().undoEvent.Raise();
  S().Wait(1.5f);
  SingleTile& left = S().TileOf(0, 0);
  EXPECT_FLOAT_EQ(left.GetTransform().LocalScale().y, SingleTile::kGoneScale);
  EXPECT_FALSE(left.GetObject().GetComponent<Collider>()->Enabled());
  EXPECT_EQ(left.GetObject().Layer(), test::kLockedLayer);
  EXPECT_EQ(S().points.UndoPoints, 3);
}

// A push asked for again while the rock still slides stays pending; an undo raised meanwhile
// waits for the slide, so there is never more than one slide and the rock's path matches where
// it stands.
TEST_F(SwipeScenario, UndoDuringASlideWithAPushPendingRunsOneSlideAtATime) {
  PlayerAndRock(4);
  S().Swipe(GestureDirection::DownRight);
  for (int i = 0; i < 120 && Walking(); ++i) S().Frames(1);
  ASSERT_TRUE(rock->rockIsBusy);
  S().Swipe(GestureDirection::DownRight);  // refused for now, and kept
  S().undoEvent.Raise();
  WaitForStep();
  S().Frames(2);
  WaitForStep();
  S().Wait(1.f);
  EXPECT_FLOAT_EQ(RockX(), 1.f + static_cast<float>(rock->lastPlacedTiles.size()));
  EXPECT_FLOAT_EQ(RockX(), 3.f);
  EXPECT_NEAR(PlayerX(), 2.f, 0.01f);
  EXPECT_FLOAT_EQ(S().TileOf(3, 0).GetTransform().LocalScale().y, SingleTile::kFullScale);
}

// The twin pushes a rock while the player only walks: the undo takes back both, and the twin,
// standing where its rock goes back to, steps back onto the tile it came from.
TEST_F(SwipeScenario, UndoOfATwinsPushStepsTheTwinBack) {
  // The twin's row lies two rows beyond the player's (world z = 2).
  Level({"IRTT", "....", "ST.."});
  rock = &S().Get<RockEntity>("rock_1_0");
  ImitatorMovement& twin = S().Get<ImitatorMovement>("imitator_0_0");
  S().Swipe(GestureDirection::DownRight);
  WaitForStep();
  S().Wait(1.f);
  ASSERT_FLOAT_EQ(RockX(), 2.f);
  ASSERT_NEAR(twin.GetTransform().Position().x, 1.f, 0.01f);
  S().undoEvent.Raise();
  S().Wait(1.5f);
  EXPECT_FLOAT_EQ(RockX(), 1.f);
  EXPECT_NEAR(twin.GetTransform().Position().x, 0.f, 1e-4f);
  EXPECT_EQ(twin.GetObject().Parent(), &S().TileOf(0, 2).GetObject());
  EXPECT_NEAR(PlayerX(), 1.f, 0.01f) << "a walk is taken back by its tile; the walker stays";
  EXPECT_FLOAT_EQ(S().TileOf(0, 0).GetTransform().LocalScale().y, SingleTile::kFullScale);
  EXPECT_FLOAT_EQ(S().TileOf(0, 2).GetTransform().LocalScale().y, SingleTile::kFullScale);
  EXPECT_EQ(S().TileOf(1, 2).GetObject().Layer(), test::kTileLayer) << "free under the rock again";
  EXPECT_EQ(S().TileOf(0, 2).GetObject().Layer(), test::kLockedLayer) << "the twin stands on it";
  EXPECT_EQ(S().points.UndoPoints, 3) << "the event takes back; spending is the button's";
}

TEST_F(SwipeScenario, ThreePushesAndThreeRewindsBringTheRockHome) {
  PlayerAndRock(5);
  for (int i = 0; i < 3; ++i) {
    S().Swipe(GestureDirection::DownRight);
    WaitForStep();
  }
  ASSERT_FLOAT_EQ(RockX(), 4.f);
  ASSERT_NEAR(PlayerX(), 3.f, 0.01f);
  std::vector<float> visited;
  for (int i = 0; i < 3; ++i) {
    rock->RockRewindMove();
    S().Frames(1);  // the slide back begins on its first update
    WaitForStep();
    visited.push_back(RockX());
  }
  EXPECT_EQ(visited, (std::vector<float>{3.f, 2.f, 1.f}));
}

// The undo of a push through the level's undo button: the stone slides back onto the pusher's
// tile while the pusher steps back off it, and no swipe, neither one refused before the press
// nor one made during the step back, takes the pusher onto that tile while the stone is still on
// its way there: the swipe waits until both have arrived, and the push it makes is an ordinary
// one. The undo spends its one point.
struct PushUndoneCase {
  const char* name;
  // Swiped into the stone jammed against the fire before the press: refused, and still pending.
  bool refusedPushFirst;
  // Swiped while the pusher steps back.
  bool swipeDuringTheStepBack;
  float playerX, rockX;
};

void PrintTo(const PushUndoneCase& c, std::ostream* os) { *os << c.name; }

class PushUndoneByTheButton : public ::testing::TestWithParam<PushUndoneCase> {};

TEST_P(PushUndoneByTheButton, ThePusherNeverEndsInsideTheStone) {
  const PushUndoneCase c = GetParam();
  // The player on x = 0, the stone on 1, a tile, then the fire.
  LevelFixture level({"SRTF"}, {.objects = R"({"id": "control", "prefab": "UndoControl", "params": {"points": 1}})"});
  auto& points = level.Asset<UndoMoveData>("UndoPoints");
  auto& player = level.Get<PlayerMovement>("player");
  auto& rock = level.Get<RockEntity>("rock_1_0");
  auto x = [](const Component& c) { return c.GetTransform().Position().x; };
  level.Wait(1.f);  // the player kneels at first
  ASSERT_EQ(points.UndoPoints, 1);
  level.Swipe(GestureDirection::DownRight);
  level.Wait(2.f);
  ASSERT_FLOAT_EQ(x(rock), 2.f);
  ASSERT_NEAR(x(player), 1.f, 1e-3f);
  if (c.refusedPushFirst) {
    level.Swipe(GestureDirection::DownRight);
    level.Wait(0.2f);
    ASSERT_TRUE(player.onlyRotated);
    ASSERT_FLOAT_EQ(x(rock), 2.f);
  }
  level.TapScreen(ui::ScreenRectOf(level.Get("control/UndoButton"), level.input.ScreenSize()).Center());
  if (c.swipeDuringTheStepBack) {
    level.Frames(5);
    ASSERT_TRUE(player.currentlyWalking) << "stepping back";
    level.Swipe(GestureDirection::DownRight);
  }
  level.Wait(3.f);
  EXPECT_EQ(points.UndoPoints, 0);
  EXPECT_NEAR(x(player), c.playerX, 1e-3f);
  EXPECT_FLOAT_EQ(x(rock), c.rockX);
  EXPECT_EQ(player.GetObject().Parent(), &level.Tile(int(c.playerX), 0));
  EXPECT_EQ(rock.lastPlacedTiles.size(), size_t(c.rockX - 1.f));
}

INSTANTIATE_TEST_SUITE_P(Cases, PushUndoneByTheButton,
                         ::testing::Values(
                             PushUndoneCase{"RefusedPushBeforeThePress", true, false, 1.f, 2.f},
                             PushUndoneCase{"SwipeDuringTheStepBack", false, true, 1.f, 2.f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf
