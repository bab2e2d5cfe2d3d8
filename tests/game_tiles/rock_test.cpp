// Rocks driven directly: the look-ahead, the slide and its timing, the history of tiles left,
// and the rewind along it.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/actors/actor_movement.h"
#include "tests/game_tiles/tile_level.h"

namespace tf {
namespace {

using test::TileLevel;
using testsupport::LevelFixture;
using testsupport::LevelParts;

// One cell along +x. Cells are one unit apart, so a rock pushed once from x = 0 rests at x = 1.
constexpr Vec3 kRight{1.f, 0.f, 0.f};

// The level is built by the test body rather than in SetUp, because rows, legend and push speed
// differ per test. Call Level or Row once per test: row is appended to and not cleared, so a
// second call would leave pointers into the destroyed level at its front.
class RockTest : public ::testing::Test {
 protected:
  // A level of these rows; the rock is the first one placed (an R in the first row).
  void Level(std::vector<std::string> rows, LevelParts parts = {}) {
    level.emplace(std::move(rows), std::move(parts));
    // What the actors share every frame; none walks here.
    ActorMovement::rockPushMoveSpeedReadonly = pushSpeed;
    // Collects tiles from x = 0 until the first cell without one, so a gap in the first row would
    // end the list early.
    for (int x = 0; Object* tile = level->Find(LevelFixture::CellId("tile", x, 0)); ++x) {
      row.push_back(tile->GetComponent<SingleTile>());
    }
    // The id names the cell, so the R has to be the first character of the first row.
    rock = &level->Get<RockEntity>("rock_0_0");
  }
  // Tiles at x = 0..count-1 on z = 0, the rock on the first.
  void Row(int count) {
    // Row(3) gives "RTT". The count must be at least 1, since count - 1 becomes the unsigned
    // length of the string.
    Level({"R" + std::string(count - 1, 'T')});
    S().Frames(1);
  }
  TileLevel& S() { return *level; }
  // Returns the look-ahead's answer, not whether the rock moves: a busy rock can answer true and
  // stay where it is.
  bool Push() { return rock->RaycastForTilesAndMove(kRight, test::kTileMask); }
  // The 1 s wait outlasts the slide at the default speed, 1.8 / 2 = 0.9 s. With a speed of 1.8 or
  // less the rock would still be sliding on return.
  void PushAndSettle() {
    ASSERT_TRUE(Push());
    S().Wait(1.f);
  }
  float RockX() const { return rock->GetTransform().Position().x; }

  // Set this before calling Level or Row, which copy it into the static that the slide's timing
  // depends on.
  float pushSpeed = 2.f;
  std::optional<TileLevel> level;
  // Not owned: the level's world holds the tiles, so an entry dangles once its tile is destroyed.
  std::vector<SingleTile*> row;
  RockEntity* rock = nullptr;
};

enum class Beyond { Rock, Player, Imitator, FinishPoint, Edge, FreeTile };

// The two questions differ for a tile with a player or an imitator on it: the plain look-ahead
// says yes, the push says no.
struct LookAheadCase {
  const char* name;
  Beyond beyond;
  bool push;      // RaycastForTilesAndMove
  bool justTile;  // JustRaycastForTile
};

// WithParamInterface adds just the parameter, because RockTest already derives from testing::Test
// and TestWithParam would bring in a second copy of it.
class RockLookAhead : public RockTest, public ::testing::WithParamInterface<LookAheadCase> {};

TEST_P(RockLookAhead, PushOnlyOntoAFreeTile) {
  const LookAheadCase& c = GetParam();
  // What lies beyond the rock's tile: the shipped pieces.
  const nlohmann::json onTile = {{"position", {0, LevelFixture::kActorHeight, 0}}};
  // The second character is the cell beyond the rock. Edge has none, so tile_1_0 is not found and
  // the unlocking below is skipped.
  static const std::map<Beyond, std::string> kRows = {{Beyond::Rock, "RR"},     {Beyond::Player, "RP"},
                                                      {Beyond::Imitator, "RI"}, {Beyond::FinishPoint, "RF"},
                                                      {Beyond::Edge, "R"},      {Beyond::FreeTile, "RT"}};
  Level({kRows.at(c.beyond)}, {.legend = {{'P', {"Tile", {{"prefab", "Player"}, {"transform", onTile}}}}}});
  S().Frames(2);
  if (Object* beyond = S().Find("tile_1_0")) {
    // Comes after the two frames so that a lock taken during them is undone. A locked tile is not
    // found as free, which would hide the effect of what stands on it.
    beyond->GetComponent<SingleTile>()->UnlockTile();  // an actor locks its tile; the rock looks past that
  }
  // Asked before the push, because a successful push locks the destination at once and would
  // change this answer.
  EXPECT_EQ(rock->JustRaycastForTile(kRight, test::kTileMask), c.justTile);
  EXPECT_EQ(Push(), c.push);
  S().Wait(1.f);
  EXPECT_FLOAT_EQ(RockX(), c.push ? 1.f : 0.f);
  EXPECT_EQ(rock->lastPlacedTiles.size(), c.push ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RockLookAhead,
                         ::testing::Values(LookAheadCase{"OntoFreeTile", Beyond::FreeTile, true, true},
                                           LookAheadCase{"OntoRock", Beyond::Rock, false, false},
                                           LookAheadCase{"OntoPlayer", Beyond::Player, false, true},
                                           LookAheadCase{"OntoImitator", Beyond::Imitator, false, true},
                                           LookAheadCase{"OntoFinishPoint", Beyond::FinishPoint, false, false},
                                           LookAheadCase{"OverTheEdge", Beyond::Edge, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows one slide in order: the lock is taken in the call, busy and the history entry come with
// the next frame, and both lock and busy end on arrival. The checks at a little over 0.8 s and
// 0.95 s lie either side of the 0.9 s duration.
TEST_F(RockTest, SlideLocksTheDestinationUntilItArrives) {
  Row(2);
  ASSERT_TRUE(Push());
  EXPECT_FALSE(rock->rockIsBusy);  // busy only once the slide has begun
  EXPECT_EQ(row[1]->GetObject().Layer(), test::kLockedLayer);
  S().Frames(1);
  EXPECT_TRUE(rock->rockIsBusy);
  ASSERT_EQ(rock->lastPlacedTiles.size(), 1u);
  // The history holds the tile left behind, not the one being slid to.
  EXPECT_EQ(rock->lastPlacedTiles.back().Get(), &row[0]->GetObject());
  S().Wait(0.8f);
  EXPECT_TRUE(rock->rockIsBusy);
  EXPECT_EQ(row[1]->GetObject().Layer(), test::kLockedLayer);
  S().Wait(0.15f);
  EXPECT_FALSE(rock->rockIsBusy);
  EXPECT_EQ(row[1]->GetObject().Layer(), test::kTileLayer);
  EXPECT_FLOAT_EQ(RockX(), 1.f);
  // The rock is given one more frame after landing before its current tile is read.
  S().Frames(1);
  EXPECT_EQ(rock->currentlyPlacedTileTransform.Get(), &row[1]->GetObject());
}

// The seconds are 1.8 divided by the push speed: 1.8 / 3 = 0.6.
struct DurationCase {
  float pushSpeed;
  float seconds;
};

class SlideDuration : public RockTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(SlideDuration, SlideTakesOnePointEightTilesAtPushSpeed) {
  pushSpeed = GetParam().pushSpeed;
  Row(2);
  ASSERT_TRUE(Push());
  S().Wait(GetParam().seconds - 0.05f);
  EXPECT_TRUE(rock->rockIsBusy);
  EXPECT_LT(RockX(), 1.f);
  S().Wait(0.1f);
  EXPECT_FALSE(rock->rockIsBusy);
  EXPECT_FLOAT_EQ(RockX(), 1.f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlideDuration,
                         ::testing::Values(DurationCase{2.f, 0.9f}, DurationCase{3.f, 0.6f}, DurationCase{1.f, 1.8f}));

// A linear slide would stand at 0.25 after a quarter of the time and fail the first bound. The
// half-way tolerance is wide because the curve is steepest there, with slope 3: being 0.02 s off
// moves x by about 0.07.
TEST_F(RockTest, SlideEasesInAndOut) {
  Row(2);
  ASSERT_TRUE(Push());
  S().Wait(0.9f * 0.25f);
  const float quarter = RockX();
  S().Wait(0.9f * 0.25f);
  const float half = RockX();
  EXPECT_LT(quarter, 0.15f);  // in-out cubic: 0.0625 at a quarter
  EXPECT_NEAR(half, 0.5f, 0.1f);
}

TEST_F(RockTest, RockKeepsItsHeightOnATileAtAnotherHeight) {
  // H is a tile raised by 0.15, so a slide that aimed at the tile's own height would change the
  // rock's y.
  Level({"RH"}, {.legend = {{'H', {{{"prefab", "Tile"}, {"transform", {{"position", {0, 0.15, 0}}}}}}}}});
  S().Frames(1);
  const float y = rock->GetTransform().Position().y;
  ASSERT_TRUE(Push());
  // Height is checked after each frame, to catch a dip that is gone by the end. The 60 frames must
  // outlast the 0.9 s slide, as x has to be exactly 1 afterwards.
  for (int i = 0; i < 60; ++i) {
    S().Frames(1);
    ASSERT_FLOAT_EQ(rock->GetTransform().Position().y, y);
  }
  EXPECT_FLOAT_EQ(RockX(), 1.f);
}

TEST_F(RockTest, PushWhileSlidingStartsNoSecondSlide) {
  // The third tile gives a wrongly started second slide somewhere to go, so it would show in x and
  // in the history.
  Row(3);
  ASSERT_TRUE(Push());
  S().Frames(1);
  EXPECT_FALSE(Push());  // the destination is locked, so the look-ahead finds no free tile
  S().Wait(1.5f);
  EXPECT_FLOAT_EQ(RockX(), 1.f);
  EXPECT_EQ(rock->lastPlacedTiles.size(), 1u);
}

// Unlike a push, a rewind leaves its destination unlocked and the tile on the other side free. The
// look-ahead therefore succeeds, and only the busy flag stops the move; tile 2 must not be left
// locked by it.
TEST_F(RockTest, BusyRockAnswersFreeButDoesNotMove) {
  Row(3);
  PushAndSettle();
  rock->RockRewindMove();
  S().Frames(1);
  ASSERT_TRUE(rock->rockIsBusy);
  EXPECT_TRUE(Push());  // the tile beyond is free, but the rock is busy
  S().Wait(1.5f);
  EXPECT_FLOAT_EQ(RockX(), 0.f);
  EXPECT_TRUE(rock->lastPlacedTiles.empty());
  EXPECT_EQ(row[2]->GetObject().Layer(), test::kTileLayer);
}

TEST_F(RockTest, ThreePushesAndThreeRewindsBringTheRockHome) {
  Row(4);
  for (int i = 0; i < 3; ++i) PushAndSettle();
  ASSERT_FLOAT_EQ(RockX(), 3.f);
  std::vector<float> visited;
  for (int i = 0; i < 3; ++i) {
    rock->RockRewindMove();
    S().Wait(1.f);
    visited.push_back(RockX());
  }
  // Tiles are revisited last left first. The exact comparison holds because each slide ends
  // precisely on its tile.
  EXPECT_EQ(visited, (std::vector<float>{2.f, 1.f, 0.f}));
  EXPECT_TRUE(rock->lastPlacedTiles.empty());
  // A fourth rewind finds an empty history and must leave the rock where it is.
  rock->RockRewindMove();
  S().Wait(1.f);
  EXPECT_FLOAT_EQ(RockX(), 0.f);
  for (SingleTile* t : row) EXPECT_EQ(t->GetObject().Layer(), test::kTileLayer) << t->GetObject().Name();
}

TEST_F(RockTest, RewindIsBusyWhileItSlidesAndRegistersNothing) {
  Row(2);
  PushAndSettle();
  // Closes the step and drops the entry the push registered, so an empty list at the end shows
  // that the rewind added none.
  S().manager.HandleUndoBases();
  rock->RockRewindMove();
  S().Frames(1);
  EXPECT_TRUE(rock->rockIsBusy);
  EXPECT_EQ(row[0]->GetObject().Layer(), test::kTileLayer);  // a rewind locks nothing
  S().Wait(1.f);
  EXPECT_FALSE(rock->rockIsBusy);
  EXPECT_TRUE(S().manager.linkedListOfUndoBases.empty());
}

// One slide at a time: a rewind asked for while the rock still slides does nothing, and a push
// asked for right after a rewind was started (before its first update) starts no second slide.
TEST_F(RockTest, RewindDuringASlideDoesNothing) {
  Row(2);
  ASSERT_TRUE(Push());
  // About a third of the way through the 0.9 s slide. The refused rewind must also keep the
  // history entry, or a later undo would have nowhere to return to.
  S().Wait(0.3f);
  rock->RockRewindMove();
  S().Wait(1.f);
  EXPECT_FLOAT_EQ(RockX(), 1.f);
  EXPECT_FALSE(rock->rockIsBusy);
  EXPECT_EQ(rock->lastPlacedTiles.size(), 1u);
  EXPECT_EQ(row[1]->GetObject().Layer(), test::kTileLayer);
}

TEST_F(RockTest, PushRightAfterARewindStartsNoSecondSlide) {
  Row(3);
  PushAndSettle();
  rock->RockRewindMove();
  EXPECT_TRUE(rock->rockIsBusy) << "taken from the call on, so a pending push sees it";
  // The answer is ignored, since a busy rock may still report a free tile. What counts is that x
  // returns to 0 and tile 2 stays unlocked.
  Push();
  S().Wait(1.5f);
  EXPECT_FLOAT_EQ(RockX(), 0.f);
  EXPECT_TRUE(rock->lastPlacedTiles.empty());
  EXPECT_EQ(row[2]->GetObject().Layer(), test::kTileLayer);
}

TEST_F(RockTest, RewindToAVanishedTileLogsTheRock) {
  Row(2);
  PushAndSettle();
  S().world.Destroy(row[0]->GetObject());
  S().Frames(1);
  // Capturing starts just before the rewind, so the exact comparison covers only what is logged
  // from here on.
  ScopedLogCapture log;
  rock->RockRewindMove();
  S().Wait(1.f);
  EXPECT_EQ(log->Texts(), std::vector<std::string>{"No registered tiles for rock: Rock"});
  EXPECT_FLOAT_EQ(RockX(), 1.f);
  // The entry is used up even though its tile is gone and the rock has not moved.
  EXPECT_TRUE(rock->lastPlacedTiles.empty());
}

// Registration happens when the slide begins in the next frame, not in the push call itself.
TEST_F(RockTest, SlideRegistersTheRockForUndoWhenItBegins) {
  Row(2);
  ASSERT_TRUE(Push());
  EXPECT_TRUE(S().manager.linkedListOfUndoBases.empty());
  S().Frames(1);
  ASSERT_EQ(S().manager.linkedListOfUndoBases.size(), 1u);
  EXPECT_EQ(&S().manager.linkedListOfUndoBases[0]->GetObject(), &rock->GetObject());
}

struct RockUndoCase {
  const char* name;
  int points;
  bool stepClosed;
  float xAfter;
};

class RockUndoRaise : public RockTest, public ::testing::WithParamInterface<RockUndoCase> {};

// Goes through the undo event instead of calling the rewind directly, so the open step and the
// points decide. With one point and an open step the rock goes from x = 1 back to 0; otherwise it
// stays at 1.
TEST_P(RockUndoRaise, UndoRewindsOnlyWhileTheStepIsOpenAndPointsRemain) {
  Row(2);
  S().points.UndoPoints = GetParam().points;
  PushAndSettle();
  if (GetParam().stepClosed) S().manager.HandleUndoBases();
  S().undoEvent.Raise();
  S().Wait(1.f);
  EXPECT_FLOAT_EQ(RockX(), GetParam().xAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, RockUndoRaise,
                         ::testing::Values(RockUndoCase{"OpenStep", 1, false, 0.f},
                                           RockUndoCase{"ClosedStep", 1, true, 1.f},
                                           RockUndoCase{"NoPoints", 0, false, 1.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The starting tile is not recorded by standing on it: the history gains an entry when a slide
// leaves a tile.
TEST_F(RockTest, RockBeforeItsFirstFrameIsNormalWithAnEmptyHistory) {
  Row(1);
  EXPECT_EQ(rock->rockType, RockTypes::NORMAL);
  EXPECT_TRUE(rock->lastPlacedTiles.empty());
}

}  // namespace
}  // namespace tf
