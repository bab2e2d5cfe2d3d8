// Magnets and steel rocks on levels of the shipped prefabs: the tap that switches a magnet, the
// pull over free tiles, a pull that waits behind a rock (the level at rest around it), the plain
// rock that shields, the one pull a steel rock ever makes; and the decoration rock mover.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/actors/actor_movement.h"
#include "game/rocks/deco_rock_pusher.h"
#include "game/rocks/magnet.h"
#include "game/rocks/steel_rock.h"
#include "game/solver/level_state.h"
#include "tests/game_tiles/tile_level.h"

namespace tf {
namespace {

using test::TileLevel;
using testsupport::LevelFixture;
using testsupport::LevelParts;

// X a steel rock on a tile; M a tile with a magnet over it facing -x (towards column 0);
// m the same magnet without a tile, a little short of its cell's centre.
LevelParts MagnetParts() {
  const nlohmann::json rockHeight = {{"position", {0, LevelFixture::kRockHeight, 0}}};
  nlohmann::json magnet = {{"prefab", "Magnet"},
                           {"id", "magnet"},
                           {"transform", {{"position", {0, LevelFixture::kRockHeight, 0}}, {"rotation", {0, -90, 0}}}}};
  nlohmann::json shortMagnet = magnet;
  shortMagnet["transform"]["position"] = {-0.1, LevelFixture::kRockHeight, 0};
  return {.objects = R"({"id": "rig", "prefab": "CameraRig", "transform": {"position": [1.5, 0, 0]}})",
          .legend = {{'X', {"Tile", {{"prefab", "SteelRock"}, {"transform", rockHeight}}}},
                     {'M', {"Tile", magnet}},
                     {'m', {shortMagnet}}}};
}

class MagnetTest : public ::testing::Test {
 protected:
  void Level(std::vector<std::string> rows) {
    level.emplace(std::move(rows), MagnetParts());
    ActorMovement::rockPushMoveSpeedReadonly = 2.f;
    magnet = &level->Get<Magnet>("magnet");
    level->Frames(2);
  }
  // The second piece of an X cell.
  SteelRock& Steel(int c, int r) { return level->Get<SteelRock>(LevelFixture::CellId("on1", c, r)); }
  RockEntity& Plain(int c, int r) { return level->Get<RockEntity>(LevelFixture::CellId("rock", c, r)); }
  static float X(const Component& c) { return c.GetTransform().Position().x; }
  // Runs frames until the rock's pull has ended; the frames it took.
  int UntilIdle(const RockEntity& rock, int limit = 600) {
    for (int frames = 0; frames < limit; ++frames) {
      if (!rock.rockIsBusy) return frames;
      level->Frames(1);
    }
    return -1;
  }

  ScopedLogCapture log;
  std::optional<TileLevel> level;
  Magnet* magnet = nullptr;
};

TEST_F(MagnetTest, EachTapSwitchesTheMagnetAndSaysSo) {
  Level({"XTTM"});
  Object& field = level->Get("magnet/Field");
  EXPECT_FALSE(magnet->isEnabled);
  EXPECT_FALSE(field.ActiveSelf());

  level->TapWorld(magnet->GetTransform().Position());
  EXPECT_TRUE(magnet->isEnabled);
  EXPECT_TRUE(field.ActiveSelf()) << "a magnet that is on shows it";
  level->TapWorld(magnet->GetTransform().Position());
  EXPECT_FALSE(magnet->isEnabled);
  EXPECT_FALSE(field.ActiveSelf());
  EXPECT_EQ(log->Count("Magnet enabled status: True"), 1u);
  EXPECT_EQ(log->Count("Magnet enabled status: False"), 1u);
}

TEST_F(MagnetTest, ASteelRockGlidesOverFreeTilesAndStopsUnsnappedWithinAUnit) {
  Level({"XTTM"});
  SteelRock& rock = Steel(0, 0);
  magnet->React();
  level->Frames(1);  // the magnet looks in its update
  EXPECT_TRUE(rock.reacted);
  EXPECT_TRUE(rock.rockIsBusy);
  EXPECT_EQ(log->Count("React to magnet: (3.00, 0.50, 0.00)"), 1u);
  const float start = X(rock);
  level->Frames(30);
  EXPECT_NEAR(X(rock) - start, 1.f, 0.04f) << "two units a second";

  const int frames = UntilIdle(rock);
  ASSERT_GE(frames, 0) << "the pull never ended";
  const float distance = 3.f - X(rock);
  EXPECT_LT(distance, 1.f);
  EXPECT_GT(distance, 1.f - 2.f / 60.f - 1e-4f) << "it stops in the first frame closer than a unit";
  EXPECT_NE(X(rock), 2.f) << "no snapping onto the tile";
  EXPECT_EQ(rock.GetTransform().Position().y, LevelFixture::kRockHeight) << "x and z only";
  const float stopped = X(rock);
  level->Frames(30);
  EXPECT_EQ(X(rock), stopped);
}

TEST_F(MagnetTest, ARockAlreadyWithinAUnitEndsAtOnceAndCanBePushed) {
  Level({".T.",
         "SXm"});
  SteelRock& rock = Steel(1, 1);
  magnet->React();
  level->Frames(1);
  EXPECT_TRUE(rock.reacted);
  EXPECT_FALSE(rock.rockIsBusy);
  EXPECT_EQ(X(rock), 1.f);

  ASSERT_TRUE(rock.RaycastForTilesAndMove({0.f, 0.f, 1.f}, test::kTileMask));
  level->Wait(1.f);
  EXPECT_FLOAT_EQ(rock.GetTransform().Position().z, 1.f) << "pushable again";
}

TEST_F(MagnetTest, APulledRockWaitsCentredBehindARockAndGoesOnWhenItIsPushedAway) {
  Level({"..T.",
         "XTTM"});
  SteelRock& rock = Steel(0, 1);
  magnet->React();
  level->Frames(1);
  // Another rock pushed into the way once the pull is under way.
  RockEntity& blocker = *level->AddToCell("Rock", "blocker", 2, 1, LevelFixture::kRockHeight).GetComponent<RockEntity>();
  level->Wait(2.f);
  EXPECT_TRUE(rock.rockIsBusy) << "waiting, and so not pushable";
  EXPECT_NEAR(X(rock), 1.f, 1e-4f) << "centred on its tile";
  EXPECT_FALSE(rock.RaycastForTilesAndMove({-1.f, 0.f, 0.f}, test::kTileMask) && !rock.rockIsBusy);

  EXPECT_TRUE(LevelIsQuiet(level->world)) << "held up, it moves nothing";

  ASSERT_TRUE(blocker.RaycastForTilesAndMove({0.f, 0.f, 1.f}, test::kTileMask));
  const float waitedAt = X(rock);
  for (int frame = 0; frame < 120 && X(rock) == waitedAt; ++frame) level->Frames(1);
  ASSERT_NE(X(rock), waitedAt) << "the pull did not go on";
  EXPECT_FALSE(LevelIsQuiet(level->world)) << "going on, it moves again";
  ASSERT_GE(UntilIdle(rock), 0) << "the pull did not go on";
  EXPECT_TRUE(LevelIsQuiet(level->world));
  EXPECT_LT(3.f - X(rock), 1.f);
}

// A block held up before the player's tile moves nothing: the level is at rest (for the solver
// and the dead-end notice), with the waiting pull part of its state. Once the player walks on,
// the tile left behind crumbles and the block waits for good, still at rest.
TEST_F(MagnetTest, APullHeldUpByThePlayerLeavesTheLevelAtRest) {
  Level({"..T..",
         "XTSTm"});
  SteelRock& rock = Steel(0, 1);
  LevelQuietWatch watch;
  magnet->React();
  level->Frames(1);
  EXPECT_FALSE(LevelIsQuiet(level->world)) << "the block glides";
  level->Wait(2.f);
  EXPECT_NEAR(X(rock), -1.f, 1e-4f) << "waiting centred on the tile before the player's";
  EXPECT_TRUE(rock.rockIsBusy);
  EXPECT_TRUE(LevelIsQuiet(level->world)) << "a waiting block is at rest";
  EXPECT_TRUE(watch.Quiet(level->world));
  const std::string waiting = LevelStateKey(level->world);
  EXPECT_NE(waiting.find(" pulled"), std::string::npos) << waiting;

  level->Swipe(GestureDirection::UpRight);
  level->Wait(2.f);
  EXPECT_NEAR(level->Get("player").GetTransform().Position().z, 1.f, 1e-4f) << "the player walked on";
  EXPECT_LT(level->Tile(2, 1).GetTransform().LocalScale().y, 0.01f) << "its tile crumbled";
  EXPECT_NEAR(X(rock), -1.f, 1e-4f) << "the way crumbled: it waits for good";
  EXPECT_TRUE(LevelIsQuiet(level->world));
  EXPECT_TRUE(watch.Quiet(level->world));
}

TEST_F(MagnetTest, APlainRockShieldsTheSteelRockBehindItAndIsLeftAlone) {
  Level({"..T.",
         "XTRM"});
  SteelRock& steel = Steel(0, 1);
  RockEntity& plain = Plain(2, 1);
  magnet->React();
  level->Wait(1.f);
  EXPECT_EQ(magnet->magnetizedRock.Get(), &plain);
  EXPECT_EQ(X(plain), 2.f);
  EXPECT_FALSE(steel.reacted);
  EXPECT_EQ(X(steel), 0.f);

  ASSERT_TRUE(plain.RaycastForTilesAndMove({0.f, 0.f, 1.f}, test::kTileMask));
  level->Wait(1.f);
  EXPECT_TRUE(steel.reacted) << "pushed aside, the shield no longer hides it";
  ASSERT_GE(UntilIdle(steel), 0);
  EXPECT_EQ(magnet->magnetizedRock.Get(), &steel);
}

TEST_F(MagnetTest, ASteelRockIsPulledOnceInItsLife) {
  Level({"XTTM"});
  SteelRock& rock = Steel(0, 0);
  magnet->React();
  level->Frames(1);
  ASSERT_GE(UntilIdle(rock), 0);
  rock.GetTransform().SetPosition({0.f, LevelFixture::kRockHeight, 0.f});  // set down in front again
  level->Wait(1.f);
  EXPECT_EQ(X(rock), 0.f);
  EXPECT_FALSE(rock.rockIsBusy);
  EXPECT_EQ(magnet->magnetizedRock.Get(), &rock);
  EXPECT_EQ(log->Count("React to magnet: (3.00, 0.50, 0.00)"), 1u);
}

TEST_F(MagnetTest, AMagnetThatIsOffPullsNothing) {
  Level({"XTTM"});
  level->Wait(1.f);
  EXPECT_FALSE(Steel(0, 0).reacted);
  EXPECT_EQ(magnet->magnetizedRock.Get(), nullptr);
}

struct DecoCase {
  const char* name;
  float speed;
  float perSecond;
};

class DecoSpeed : public ::testing::TestWithParam<DecoCase> {};

TEST_P(DecoSpeed, DriftsAtItsSpeedAndStartsOverNearTheTarget) {
  const DecoCase& c = GetParam();
  LevelParts parts;
  parts.objects = R"({"id": "back", "transform": {"position": [-3, 0, 0]}},
    {"id": "goal", "transform": {"position": [20, 0, 0]}},
    {"id": "deco", "components": [{"type": "DecoRockPusher", "speed": )" +
                  std::to_string(c.speed) + R"(, "target": "#goal", "respawnHere": "#back"}]})";
  LevelFixture level({}, parts);
  level.Frames(1);  // started
  DecoRockPusher& deco = level.Get<DecoRockPusher>("deco");
  EXPECT_FLOAT_EQ(deco.speed, c.perSecond);
  const float before = deco.GetTransform().Position().x;
  level.Frames(60);
  EXPECT_NEAR(deco.GetTransform().Position().x - before, c.perSecond, 1e-3f);

  deco.GetTransform().SetPosition({19.1f, 0.f, 0.f});
  level.Frames(1);
  EXPECT_NEAR(deco.GetTransform().Position().x, -3.f, 1e-5f) << "within a unit of the target it starts over";
}

INSTANTIATE_TEST_SUITE_P(Speeds, DecoSpeed,
                         ::testing::Values(DecoCase{"UnsetReadsAsDefault", 0.f, 0.5f},
                                           DecoCase{"TooSlowReadsAsDefault", 0.05f, 0.5f},
                                           DecoCase{"OwnSpeedKept", 0.2f, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf
