// Tiles: what they sense, when they lock, how they shrink away after an actor has walked off
// and how an undo grows them back.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "tests/game_tiles/tile_scene.h"

namespace tf {
namespace {

using test::TileScene;

// A tile kind that never shrinks and is not locked by occupancy, as the special tiles are.
class SteadyTile : public SingleTile {
 public:
  void Awake() override {
    SingleTile::Awake();
    SetTileType(TileTypes::INTERACTABLE);
    _scaleDown = false;
  }
};

struct OccupancyCase {
  const char* name;
  const char* standInTag;  // tag of the stand-in's root; empty: a body collider without parent
  int layer;
  bool steadyTile;
  bool hasPlayer;
  bool hasImitator;
  int layerAfter;
};

class Occupancy : public ::testing::TestWithParam<OccupancyCase> {};

TEST_P(Occupancy, ActorOnTileSetsFlagsAndLocksPlainTilesOnly) {
  const OccupancyCase& c = GetParam();
  TileScene s;
  SingleTile& tile = c.steadyTile ? s.Tile<SteadyTile>(0, 0) : s.Tile(0, 0);
  if (std::string(c.standInTag).empty()) {
    s.Build([&] {
      Object& body = s.world.CreateObject("LooseBody");
      body.SetLayer(c.layer);
      body.GetTransform().SetPosition(TileScene::On(tile, test::kActorHeight));
      body.AddComponent<BoxCollider>().center = {0.f, 0.5f, 0.f};
    });
  } else {
    s.StandIn(tile, c.standInTag, c.layer);
  }
  s.Frames(1);
  EXPECT_EQ(tile.hasPlayer, c.hasPlayer);
  EXPECT_EQ(tile.hasImitator, c.hasImitator);
  EXPECT_FALSE(tile.hasRock);
  EXPECT_EQ(tile.GetObject().Layer(), c.layerAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Occupancy,
    ::testing::Values(OccupancyCase{"Player", "Player", test::kPlayerLayer, false, true, false, test::kLockedLayer},
                      OccupancyCase{"Imitator", "Imitator", test::kImitatorLayer, false, false, true,
                                    test::kLockedLayer},
                      OccupancyCase{"PlayerOnSpecialTile", "Player", test::kPlayerLayer, true, true, false,
                                    test::kTileLayer},
                      OccupancyCase{"ImitatorOnSpecialTile", "Imitator", test::kImitatorLayer, true, false, true,
                                    test::kTileLayer},
                      OccupancyCase{"UntaggedParent", "Untagged", test::kPlayerLayer, false, false, false,
                                    test::kTileLayer},
                      OccupancyCase{"BodyWithoutParent", "", test::kImitatorLayer, false, false, false,
                                    test::kTileLayer},
                      OccupancyCase{"ActorOnAnotherLayer", "Player", 0, false, false, false, test::kTileLayer}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TileSensing, RockOnTileIsRecordedBothWays) {
  TileScene s;
  SingleTile& tile = s.Tile(0, 0);
  RockEntity& rock = s.Rock(tile);
  s.Frames(1);
  EXPECT_TRUE(tile.hasRock);
  EXPECT_EQ(tile.thisTileRockEntity.Get(), &rock);
  EXPECT_EQ(rock.currentlyPlacedTileTransform.Get(), &tile.GetObject());
  EXPECT_EQ(tile.GetObject().Layer(), test::kTileLayer);  // a rock does not lock the tile
}

// An actor steps off a plain tile: the collider goes at once, the tile keeps its size through
// the 0.2 s wait, then shrinks over 0.625 s and stays locked.
TEST(TileShrink, GroundCheckerLeavingShrinksThePlainTile) {
  TileScene s;
  SingleTile& tile = s.Tile(0, 0);
  SingleTile& next = s.Tile(1, 0);
  Object& actor = s.StandIn(tile);
  s.Frames(2);
  ASSERT_EQ(tile.GetObject().Layer(), test::kLockedLayer);
  actor.GetTransform().SetPosition(TileScene::On(next, test::kActorHeight));
  s.Frames(1);
  Collider* collider = tile.GetObject().GetComponent<Collider>();
  EXPECT_FALSE(collider->Enabled());
  s.Wait(0.18f);
  EXPECT_FLOAT_EQ(tile.GetTransform().LocalScale().y, SingleTile::kFullScale);
  s.Wait(0.2f + 0.3f);
  const float half = tile.GetTransform().LocalScale().y;
  EXPECT_LT(half, 0.8f);
  EXPECT_GT(half, 0.2f);
  s.Wait(0.4f);
  EXPECT_FLOAT_EQ(tile.GetTransform().LocalScale().y, SingleTile::kGoneScale);
  EXPECT_EQ(tile.GetObject().Layer(), test::kLockedLayer);
  EXPECT_FALSE(collider->Enabled());
  EXPECT_FALSE(tile.objectOnThisTile);
}

struct NoShrinkCase {
  const char* name;
  bool steadyTile;
  const char* leaverTag;
};

class NoShrink : public ::testing::TestWithParam<NoShrinkCase> {};

TEST_P(NoShrink, TileStaysWhenNoGroundCheckerLeavesOrItMustNotShrink) {
  TileScene s;
  SingleTile& tile = GetParam().steadyTile ? s.Tile<SteadyTile>(0, 0) : s.Tile(0, 0);
  Object& actor = s.StandIn(tile);
  actor.FindChild("GroundChecker")->SetTag(GetParam().leaverTag);
  s.Frames(2);
  EXPECT_TRUE(tile.objectOnThisTile);
  actor.GetTransform().SetPosition({5.f, 0.f, 5.f});
  s.Wait(1.5f);
  EXPECT_FALSE(tile.objectOnThisTile);
  EXPECT_TRUE(tile.GetObject().GetComponent<Collider>()->Enabled());
  EXPECT_FLOAT_EQ(tile.GetTransform().LocalScale().y, SingleTile::kFullScale);
  EXPECT_TRUE(s.manager->linkedListOfUndoBases.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, NoShrink,
                         ::testing::Values(NoShrinkCase{"OtherColliderLeaves", false, "Untagged"},
                                           NoShrinkCase{"RockTaggedColliderLeaves", false, "Rock"},
                                           NoShrinkCase{"SpecialTile", true, "GroundChecker"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TileShrink, ShrinkRegistersTheTileForUndo) {
  TileScene s;
  SingleTile& tile = s.Tile(0, 0);
  Object& actor = s.StandIn(tile);
  s.Frames(2);
  actor.GetTransform().SetPosition({5.f, 0.f, 5.f});
  s.Frames(1);
  ASSERT_EQ(s.manager->linkedListOfUndoBases.size(), 1u);
  EXPECT_EQ(&s.manager->linkedListOfUndoBases[0]->GetObject(), &tile.GetObject());
}

TEST(TileShrink, AlreadyGoneTileRegistersWaitsAndKeepsItsScale) {
  TileScene s;
  SingleTile& tile = s.Tile(0, 0);
  s.Frames(1);
  tile.GetTransform().SetLocalScale(Vec3(0.005f));
  tile.StartRoutine(tile.ScaleDown(SingleTile::duration));
  EXPECT_EQ(s.manager->linkedListOfUndoBases.size(), 1u);
  s.Wait(1.f);
  EXPECT_FLOAT_EQ(tile.GetTransform().LocalScale().y, 0.005f);
}

TEST(TileGrow, FullSizeTileSwitchesOnAndUnlocksInTheSameFrame) {
  TileScene s;
  SingleTile& tile = s.Tile(0, 0);
  s.Frames(1);
  tile.LockTile();
  tile.GetObject().GetComponent<Collider>()->SetEnabled(false);
  tile.ScaleUpTile();
  EXPECT_TRUE(tile.GetObject().GetComponent<Collider>()->Enabled());
  EXPECT_EQ(tile.GetObject().Layer(), test::kTileLayer);
}

// The undo of a shrunk tile, raised while the step is still open, and the same undo when the
// tile is still shrinking: both end with a whole, usable tile.
struct GrowCase {
  const char* name;
  float undoAfter;  // seconds after the ground checker left
};

class GrowBack : public ::testing::TestWithParam<GrowCase> {};

TEST_P(GrowBack, UndoGrowsTheTileBackWithColliderAndUnlocks) {
  TileScene s;
  SingleTile& tile = s.Tile(0, 0);
  Object& actor = s.StandIn(tile);
  s.Frames(2);
  actor.GetTransform().SetPosition({5.f, 0.f, 5.f});
  s.Frames(1);
  s.Wait(GetParam().undoAfter);
  s.undoEvent->Raise();
  s.Wait(0.375f + 0.05f);
  EXPECT_FLOAT_EQ(tile.GetTransform().LocalScale().y, SingleTile::kFullScale);
  s.Wait(1.f);  // nothing left running shrinks it again
  EXPECT_FLOAT_EQ(tile.GetTransform().LocalScale().y, SingleTile::kFullScale);
  EXPECT_TRUE(tile.GetObject().GetComponent<Collider>()->Enabled());
  EXPECT_EQ(tile.GetObject().Layer(), test::kTileLayer);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrowBack,
                         ::testing::Values(GrowCase{"AfterShrinking", 1.f}, GrowCase{"DuringTheWait", 0.1f},
                                           GrowCase{"WhileShrinking", 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TileGrow, UndoWithoutPointsLogsAndLeavesTheTileGone) {
  TileScene s;
  s.points->UndoPoints = 0;
  SingleTile& tile = s.Tile(0, 0);
  Object& actor = s.StandIn(tile);
  s.Frames(2);
  actor.GetTransform().SetPosition({5.f, 0.f, 5.f});
  s.Wait(1.f);
  ScopedLogCapture log;
  s.undoEvent->Raise();
  s.Wait(0.5f);
  EXPECT_EQ(log->Texts(), std::vector<std::string>{"Can not perform undo action. Possibility check has failed."});
  EXPECT_FLOAT_EQ(tile.GetTransform().LocalScale().y, SingleTile::kGoneScale);
}

TEST(TileRelease, UnParentDetachesWhatStandsOnItAndDropsARock) {
  TileScene s;
  SingleTile& tile = s.Tile(0, 0);
  RockEntity& rock = s.Rock(tile);
  rock.GetObject().SetParent(&tile.GetObject());
  s.Frames(2);
  ASSERT_EQ(tile.objectOnThisTile.Get(), &rock.GetObject());
  const Vec3 before = rock.GetTransform().Position();
  tile.UnParentFromTile();
  EXPECT_EQ(rock.GetObject().Parent(), nullptr);
  EXPECT_EQ(rock.GetTransform().Position(), before);
  s.Frames(10);
  EXPECT_LT(rock.GetTransform().Position().y, before.y);
}

TEST(TileRelease, UnParentOfAnActorOnlyDetachesIt) {
  TileScene s;
  SingleTile& tile = s.Tile(0, 0);
  Object& actor = s.StandIn(tile);
  actor.SetParent(&tile.GetObject());
  s.Frames(2);
  Object* checker = actor.FindChild("GroundChecker");
  ASSERT_EQ(tile.objectOnThisTile.Get(), checker);
  tile.UnParentFromTile();
  EXPECT_EQ(checker->Parent(), nullptr);  // the object in the volume is the one released
}

TEST(TileRelease, UnParentWithNothingOnTheTileDoesNothing) {
  TileScene s;
  SingleTile& tile = s.Tile(0, 0);
  s.Frames(1);
  tile.UnParentFromTile();
  EXPECT_FALSE(tile.objectOnThisTile);
}

}  // namespace
}  // namespace tf
