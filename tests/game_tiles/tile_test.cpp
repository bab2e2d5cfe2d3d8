// Tiles: what they sense, when they lock, how they shrink away after an actor has walked off
// and how an undo grows them back. The tiles, rocks and actors are the shipped prefabs.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "tests/game_tiles/tile_level.h"

namespace tf {
namespace {

using test::TileLevel;
using testsupport::LevelFixture;
using testsupport::LevelParts;

// A tile kind that never shrinks and is not locked by occupancy, as the special tiles are.
class SteadyTile : public SingleTile {
  TF_COMPONENT(SteadyTile)
 public:
  void Awake() override {
    SingleTile::Awake();
    SetTileType(TileTypes::INTERACTABLE);
    _scaleDown = false;
  }
};

}  // namespace

TF_REGISTER_COMPONENT(SteadyTile) { type.Base<SingleTile>(); }

namespace {

// The shipped tile with its SingleTile swapped for a SteadyTile, on the S cell.
LevelParts OnSteadyTile(LevelParts parts = {}) {
  parts.prefabs["SteadyTile"] = LevelFixture::ShippedPrefabWith("Tile", "SingleTile", "SteadyTile");
  parts.legend['S'] = {"SteadyTile"};
  parts.legend['I'] = {"SteadyTile", {{"prefab", "Imitator"}, {"transform", {{"position", {0, LevelFixture::kActorHeight, 0}}}}}};
  return parts;
}


struct OccupancyCase {
  const char* name;
  const char* row;  // S: the player on the tile, I: an imitator, T: the tile and what `parts` adds
  bool steadyTile;
  LevelParts parts;
  bool hasPlayer;
  bool hasImitator;
  int layerAfter;
};
void PrintTo(const OccupancyCase& c, std::ostream* os) { *os << c.name; }

class Occupancy : public ::testing::TestWithParam<OccupancyCase> {};

TEST_P(Occupancy, ActorOnTileSetsFlagsAndLocksPlainTilesOnly) {
  const OccupancyCase& c = GetParam();
  TileLevel s({c.row}, c.steadyTile ? OnSteadyTile(c.parts) : c.parts);
  SingleTile& tile = s.TileOf(0, 0);
  s.Frames(1);
  EXPECT_EQ(tile.hasPlayer, c.hasPlayer);
  EXPECT_EQ(tile.hasImitator, c.hasImitator);
  EXPECT_FALSE(tile.hasRock);
  EXPECT_EQ(tile.GetObject().Layer(), c.layerAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Occupancy,
    ::testing::Values(
        OccupancyCase{"Player", "S", false, {}, true, false, test::kLockedLayer},
        OccupancyCase{"Imitator", "I", false, {}, false, true, test::kLockedLayer},
        OccupancyCase{"PlayerOnSpecialTile", "S", true, {}, true, false, test::kTileLayer},
        OccupancyCase{"ImitatorOnSpecialTile", "I", true, {}, false, true, test::kTileLayer},
        OccupancyCase{"UntaggedParent", "S", false, {.player = R"({"tag": "Untagged"})"}, false, false, test::kTileLayer},
        // A body on the imitators' layer with no parent to carry a tag.
        OccupancyCase{"BodyWithoutParent", "T", false,
                      {.objects = R"({"id": "loose", "layer": "Imitator", "transform": {"position": [0, 0.2, 0]},
                                      "components": [{"type": "BoxCollider", "center": [0, 0.5, 0]}]})"},
                      false, false, test::kTileLayer},
        OccupancyCase{"ActorOnAnotherLayer", "S", false,
                      {.player = R"({"layer": "Default", "overrides": {"GroundChecker": {"layer": "Default"}}})"},
                      false, false, test::kTileLayer}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TileSensing, RockOnTileIsRecordedBothWays) {
  TileLevel s({"R"});
  SingleTile& tile = s.TileOf(0, 0);
  RockEntity& rock = s.Get<RockEntity>("rock_0_0");
  s.Frames(1);
  EXPECT_TRUE(tile.hasRock);
  EXPECT_EQ(tile.thisTileRockEntity.Get(), &rock);
  EXPECT_EQ(rock.currentlyPlacedTileTransform.Get(), &tile.GetObject());
  EXPECT_EQ(tile.GetObject().Layer(), test::kTileLayer);  // a rock does not lock the tile
}

// An actor steps off a plain tile: the collider goes at once, the tile keeps its size through
// the 0.2 s wait, then shrinks over 0.625 s and stays locked.
TEST(TileShrink, GroundCheckerLeavingShrinksThePlainTile) {
  TileLevel s({"ST"});
  SingleTile& tile = s.TileOf(0, 0);
  Object& actor = s.Get("player");
  s.Frames(2);
  ASSERT_EQ(tile.GetObject().Layer(), test::kLockedLayer);
  actor.GetTransform().SetPosition(s.Cell(1, 0) + Vec3{0.f, LevelFixture::kActorHeight, 0.f});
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
  TileLevel s({"S"}, GetParam().steadyTile ? OnSteadyTile() : LevelParts{});
  SingleTile& tile = s.TileOf(0, 0);
  Object& actor = s.Get("player");
  actor.FindChild("GroundChecker")->SetTag(GetParam().leaverTag);
  s.Frames(2);
  EXPECT_TRUE(tile.objectOnThisTile);
  actor.GetTransform().SetPosition({5.f, 0.f, 5.f});
  s.Wait(1.5f);
  EXPECT_FALSE(tile.objectOnThisTile);
  EXPECT_TRUE(tile.GetObject().GetComponent<Collider>()->Enabled());
  EXPECT_FLOAT_EQ(tile.GetTransform().LocalScale().y, SingleTile::kFullScale);
  EXPECT_TRUE(s.manager.linkedListOfUndoBases.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, NoShrink,
                         ::testing::Values(NoShrinkCase{"OtherColliderLeaves", false, "Untagged"},
                                           NoShrinkCase{"RockTaggedColliderLeaves", false, "Rock"},
                                           NoShrinkCase{"SpecialTile", true, "GroundChecker"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TileShrink, ShrinkRegistersTheTileForUndo) {
  TileLevel s({"S"});
  SingleTile& tile = s.TileOf(0, 0);
  Object& actor = s.Get("player");
  s.Frames(2);
  actor.GetTransform().SetPosition({5.f, 0.f, 5.f});
  s.Frames(1);
  ASSERT_EQ(s.manager.linkedListOfUndoBases.size(), 1u);
  EXPECT_EQ(&s.manager.linkedListOfUndoBases[0]->GetObject(), &tile.GetObject());
}

TEST(TileShrink, AlreadyGoneTileRegistersWaitsAndKeepsItsScale) {
  TileLevel s({"T"});
  SingleTile& tile = s.TileOf(0, 0);
  s.Frames(1);
  tile.GetTransform().SetLocalScale(Vec3(0.005f));
  tile.StartRoutine(tile.ScaleDown(SingleTile::duration));
  EXPECT_EQ(s.manager.linkedListOfUndoBases.size(), 1u);
  s.Wait(1.f);
  EXPECT_FLOAT_EQ(tile.GetTransform().LocalScale().y, 0.005f);
}

TEST(TileGrow, FullSizeTileSwitchesOnAndUnlocksInTheSameFrame) {
  TileLevel s({"T"});
  SingleTile& tile = s.TileOf(0, 0);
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
  TileLevel s({"S"});
  SingleTile& tile = s.TileOf(0, 0);
  Object& actor = s.Get("player");
  s.Frames(2);
  actor.GetTransform().SetPosition({5.f, 0.f, 5.f});
  s.Frames(1);
  s.Wait(GetParam().undoAfter);
  s.undoEvent.Raise();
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
  TileLevel s({"S"});
  s.points.UndoPoints = 0;
  SingleTile& tile = s.TileOf(0, 0);
  Object& actor = s.Get("player");
  s.Frames(2);
  actor.GetTransform().SetPosition({5.f, 0.f, 5.f});
  s.Wait(1.f);
  ScopedLogCapture log;
  s.undoEvent.Raise();
  s.Wait(0.5f);
  EXPECT_EQ(log->Texts(), std::vector<std::string>{"Can not perform undo action. Possibility check has failed."});
  EXPECT_FLOAT_EQ(tile.GetTransform().LocalScale().y, SingleTile::kGoneScale);
}

TEST(TileRelease, UnParentDetachesWhatStandsOnItAndDropsARock) {
  TileLevel s({"R"});
  SingleTile& tile = s.TileOf(0, 0);
  RockEntity& rock = s.Get<RockEntity>("rock_0_0");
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
  TileLevel s({"S"});
  SingleTile& tile = s.TileOf(0, 0);
  Object& actor = s.Get("player");
  actor.SetParent(&tile.GetObject());
  s.Frames(2);
  Object* checker = actor.FindChild("GroundChecker");
  ASSERT_EQ(tile.objectOnThisTile.Get(), checker);
  tile.UnParentFromTile();
  EXPECT_EQ(checker->Parent(), nullptr);  // the object in the volume is the one released
}

TEST(TileRelease, UnParentWithNothingOnTheTileDoesNothing) {
  TileLevel s({"T"});
  SingleTile& tile = s.TileOf(0, 0);
  s.Frames(1);
  tile.UnParentFromTile();
  EXPECT_FALSE(tile.objectOnThisTile);
}

}  // namespace
}  // namespace tf
