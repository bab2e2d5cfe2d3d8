// The undo as a player meets it in the shipped levels, through taps on the undo button: it takes
// back the latest step whole (its tiles, its rocks and the pusher that would stand inside a
// rock) and spends one point, or changes nothing and spends nothing; one press, one log line.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "game/actors/actor_movement.h"
#include "game/rocks/rock_entity.h"
#include "game/tiles/single_tile.h"
#include "game/undo/undo_base.h"
#include "tests/support/stored_progress.h"
#include "tests/content/level_play.h"

namespace tf::contenttest {
namespace {

std::string Cell(const Vec3& p) {
  std::ostringstream out;
  out << std::lround(p.x * 100.f) / 100.f << "," << std::lround(p.y * 100.f) / 100.f << ","
      << std::lround(p.z * 100.f) / 100.f;
  return out.str();
}

// What an undo takes back, keyed by where things stand: every tile's size, collider and layer;
// every rock's place and path; every actor's place and the tile it stands on.
struct LevelState {
  std::map<std::string, std::string> tiles, rocks, actors;
  int points = 0;
};

class UndoPlay : public ShippedGame {
 protected:
  void Enter(int index) {
    testsupport::StoreOpenUpTo(BuildFiles(), index);
    StartGame();
    EnterLevelFromMenu(index);
    RunFrames(2);
  }
  void Play(const std::string& text) {
    std::string error;
    ASSERT_TRUE(ScriptRunner(*world, 1.f / 60.f).Run(text, "undo.script", error)) << error;
  }
  // The log lines of one press of the undo button, and the frames after it.
  std::vector<std::string> PressUndo(const char* how = "tap UndoButton") {
    ScopedLogCapture press;
    Play(std::string(how) + "\n");
    return press->Texts();
  }
  SingleTile& TileAt(int x, int row) {
    Object* o = Find("#tile_" + std::to_string(x) + "_" + std::to_string(row));
    EXPECT_NE(o, nullptr);
    return *o->GetComponent<SingleTile>();
  }
  static std::string TileText(SingleTile& t) {
    const Collider* c = t.GetObject().GetComponent<Collider>();
    const bool whole = t.GetTransform().LocalScale().y > 0.5f;
    return std::string(whole ? "whole" : "gone") + (c && c->Enabled() ? " solid" : " open") + " layer " +
           std::to_string(t.GetObject().Layer());
  }
  // A tile that shrinks and grows back agrees with itself: whole, solid and free or locked; or
  // gone, open and locked.
  static bool Agrees(SingleTile& t) {
    const std::string s = TileText(t);
    return s == "whole solid layer 10" || s == "whole solid layer 16" || s == "gone open layer 16";
  }
  LevelState Snapshot() {
    LevelState s;
    s.points = UndoPoints();
    for (SingleTile* t : world->FindObjectsOfType<SingleTile>()) s.tiles[Cell(t->GetTransform().Position())] = TileText(*t);
    int rock = 0;
    for (RockEntity* r : world->FindObjectsOfType<RockEntity>()) {
      s.rocks["rock " + std::to_string(++rock)] =
          Cell(r->GetTransform().Position()) + " path " + std::to_string(r->lastPlacedTiles.size());
    }
    for (ActorMovement* a : world->FindObjectsOfType<ActorMovement>()) {
      const Object* parent = a->GetObject().Parent();
      s.actors[a->GetObject().Name()] =
          Cell(a->GetTransform().Position()) + " on " + (parent ? Cell(parent->GetTransform().Position()) : "-");
    }
    return s;
  }
  // Runs an undo case: the script up to its "# before the step" line, then the rest.
  void RunUndoCase(const std::string& level, LevelState& before, LevelState& after) {
    const auto text = ReadText(SourceDir() + "/tests/content/undo_cases/" + level + ".txt");
    ASSERT_TRUE(text) << level;
    const std::string marker = "# before the step\n";
    const size_t split = text->find(marker);
    ASSERT_NE(split, std::string::npos) << level << ": no '" << marker << "' line";
    Play(text->substr(0, split));
    before = Snapshot();
    Play(text->substr(split + marker.size()));
    after = Snapshot();
  }
};

struct UndoCase {
  const char* stem;
  // Cells whose tile ends otherwise than before the step: a walk is taken back by its tile only,
  // so the walker stays (its new tile locked, the tile it left back and free), and what no undo
  // takes back (a tile a switch grew) stays.
  std::map<std::string, std::string> tilesAfter;
  bool actorsBack;
};

void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.stem; }

class UndoCases : public UndoPlay, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoCases, OneUndoBringsBackTheLevelBeforeTheStep) {
  const UndoCase c = GetParam();
  Enter(IndexOfLevel(c.stem));
  LevelState before, after;
  RunUndoCase(c.stem, before, after);
  EXPECT_EQ(after.points, before.points - 1);
  std::map<std::string, std::string> expectedTiles = before.tiles;
  for (const auto& [cell, state] : c.tilesAfter) expectedTiles[cell] = state;
  EXPECT_EQ(after.tiles, expectedTiles);
  EXPECT_EQ(after.rocks, before.rocks);
  if (c.actorsBack) {
    EXPECT_EQ(after.actors, before.actors);
  }
  for (SingleTile* t : world->FindObjectsOfType<SingleTile>()) {
    if (t->GetObject().GetComponent<UndoBase>()) {
      EXPECT_TRUE(Agrees(*t)) << TileText(*t);
    }
  }
  EXPECT_FALSE(LevelFinished());
  EXPECT_TRUE(ContentComplaints().empty()) << ContentComplaints().front();
}

INSTANTIATE_TEST_SUITE_P(Shipped, UndoCases,
                         ::testing::Values(UndoCase{"Level3", {}, true},
                                           UndoCase{"Level4",
                                                    {{"2,0,-1", "whole solid layer 10"},
                                                     {"2,0,0", "whole solid layer 16"},
                                                     {"4,0,-1", "whole solid layer 10"}},
                                                    false},
                                           UndoCase{"Level8", {}, true}),
                         [](const auto& info) { return std::string(info.param.stem); });

// After the wrong push of Level 8 and its undo the puzzle is still open: the switch first (the
// second point brings back the way from it), then the stone onto the plate.
TEST_F(UndoPlay, Level8IsStillSolvableAfterTheWrongPushIsUndone) {
  Enter(IndexOfLevel("Level8"));
  LevelState before, after;
  RunUndoCase("Level8", before, after);
  Play("swipe UpLeft\nwait 0.45\nswipe UpLeft\nwait 0.45\ntap UndoButton\nwait 0.7\nswipe DownRight\nwait 0.45\n"
       "swipe DownLeft\nwait 0.45\nswipe DownRight\nwait 1.0\nswipe DownLeft\nwait 0.45\nswipe DownRight\nwait 0.45\n"
       "swipe DownRight\nwait 0.45\nwait 2.5\n");
  EXPECT_TRUE(LevelFinished());
  EXPECT_EQ(UndoPoints(), 0);
}

// Level 3 after its straight push and the undo: the next push is a push like the first, and it
// does not finish the level.
TEST_F(UndoPlay, Level3PushAgainAfterTheUndoIsAnOrdinaryPush) {
  Enter(IndexOfLevel("Level3"));
  LevelState before, after;
  RunUndoCase("Level3", before, after);
  Play("swipe DownRight\nwait 1.0\nswipe DownRight\nwait 2\n");
  EXPECT_FALSE(LevelFinished());
  EXPECT_NEAR(Find("#player")->GetTransform().Position().x, 2.f, 1e-3f);
  EXPECT_EQ(TileText(TileAt(1, 1)), "gone open layer 16");
}

TEST_F(UndoPlay, AnUndoWithNothingToTakeBackSpendsNothing) {
  Enter(IndexOfLevel("Level4"));  // two points
  Play("wait 1\n");
  EXPECT_EQ(PressUndo(), std::vector<std::string>{"Nothing to undo."}) << "at the start of the level";
  EXPECT_EQ(UndoPoints(), 2);
  // Early in a step, before the tile behind has registered anything: the step before it is
  // closed, this one has no change yet.
  Play("swipe DownRight\nframes 3\n");
  EXPECT_EQ(PressUndo(), std::vector<std::string>{"Nothing to undo."});
  Play("wait 1.2\n");
  EXPECT_EQ(UndoPoints(), 2);
  EXPECT_EQ(TileText(TileAt(0, 1)), "gone open layer 16") << "the step stands";
  EXPECT_EQ(PressUndo(), std::vector<std::string>{"Player has 1 undo points left."});
  Play("wait 0.8\n");
  EXPECT_EQ(TileText(TileAt(0, 1)), "whole solid layer 10");
  EXPECT_EQ(PressUndo(), std::vector<std::string>{"Nothing to undo."}) << "the step was taken back already";
  EXPECT_EQ(UndoPoints(), 1);
}

// The tile left on the way to the switch is brought back, walked over again and left again: the
// second time it can be undone too.
TEST_F(UndoPlay, ATileBroughtBackAndLeftAgainCanBeUndoneAgain) {
  Enter(IndexOfLevel("Level4"));
  Play("wait 1\nswipe DownRight\nwait 0.45\nswipe DownRight\nwait 0.45\nswipe DownRight\nwait 0.45\n");
  EXPECT_EQ(PressUndo(), std::vector<std::string>{"Player has 1 undo points left."});
  Play("wait 0.8\nswipe UpLeft\nwait 0.45\nswipe UpRight\nwait 1.2\n");
  ASSERT_EQ(TileText(TileAt(2, 1)), "gone open layer 16");
  EXPECT_EQ(PressUndo(), std::vector<std::string>{"Player has 0 undo points left."});
  Play("wait 0.8\n");
  EXPECT_EQ(TileText(TileAt(2, 1)), "whole solid layer 10");
}

// What a press runs, with no point left: one line, and no tile touched.
TEST_F(UndoPlay, WithoutPointsOnePressWritesOneLine) {
  Enter(IndexOfLevel("Level3"));  // one point
  Play("wait 1\nswipe DownRight\nwait 0.45\n");
  EXPECT_EQ(PressUndo(), std::vector<std::string>{"Player has 0 undo points left."});
  Play("wait 0.8\nswipe DownLeft\nwait 1.2\n");
  const std::vector<std::string> lines = PressUndo("call #undo GameEventListener.OnEventRaised");
  EXPECT_EQ(lines, std::vector<std::string>{"Player has 0 undo points left. Can't use undo"});
  Play("wait 0.8\n");
  EXPECT_EQ(TileText(TileAt(1, 1)), "gone open layer 16");
}

// A press while a pushed stone still slides: its destination stays locked (nothing unlocks an
// untouched tile), the undo waits, and the point stays.
TEST_F(UndoPlay, AnUndoDuringAPushLeavesTheSlideAlone) {
  Enter(IndexOfLevel("Level3"));
  Play("wait 1\nswipe DownRight\nwait 0.45\nswipe DownRight\nwait 0.6\n");
  ASSERT_TRUE(Find("#tile_2_1_1")->GetComponent<RockEntity>()->rockIsBusy);
  EXPECT_EQ(PressUndo(), std::vector<std::string>{"Can not undo while the last step is still under way."});
  EXPECT_EQ(Find("#tile_3_1")->Layer(), SingleTile::kLockedTileLayer) << "the stone's destination";
  EXPECT_EQ(Find("#tile_2_1")->Layer(), SingleTile::kLockedTileLayer) << "the tile under the player";
  EXPECT_EQ(UndoPoints(), 1);
}

// A push whose stone a moving tile carried off (Level15), or whose pusher an elevator carried
// away from the stone (Level18): once the ride is over the press says why no undo can follow,
// and the level stays as the ride left it, the point kept.
TEST_F(UndoPlay, AfterARideThePushIsRefusedForAReasonThatHolds) {
  struct Ride {
    const char* stem;
    const char* script;
  };
  const std::vector<Ride> rides = {
      {"Level15", "wait 1.8\nswipe DownRight\nwait 0.45\nswipe DownRight\nwait 0.8\nwait 4\n"},
      {"Level18",
       "wait 1.8\nswipe DownRight\nwait 1.2\nswipe DownLeft\nwait 1.3\nswipe UpLeft\nwait 1.2\n"
       "swipe DownLeft\nwait 1.2\nswipe DownRight\nwait 4\n"},
  };
  for (const Ride& ride : rides) {
    SCOPED_TRACE(ride.stem);
    Enter(IndexOfLevel(ride.stem));
    Play(ride.script);
    const LevelState before = Snapshot();
    const std::vector<std::string> refused = {
        "Can not undo: the stone or the tile it was pushed from has moved on since the push."};
    EXPECT_EQ(PressUndo(), refused);
    Play("wait 2\n");
    EXPECT_EQ(PressUndo(), refused) << "and it still holds";
    const LevelState after = Snapshot();
    EXPECT_EQ(after.points, before.points);
    EXPECT_EQ(after.rocks, before.rocks);
    EXPECT_EQ(after.actors, before.actors);
  }
}

TEST_F(UndoPlay, TheLabelCountsPointsInTheSingularAndThePlural) {
  Enter(IndexOfLevel("Level4"));
  EXPECT_EQ(TextOf("#undo/UndoButton/Count") + " " + TextOf("#undo/UndoButton/Caption"), "2 points");
  Play("wait 1\nswipe DownRight\nwait 0.45\ntap UndoButton\nwait 0.8\n");
  EXPECT_EQ(TextOf("#undo/UndoButton/Count") + " " + TextOf("#undo/UndoButton/Caption"), "1 point");
  Play("swipe DownRight\nwait 0.45\ntap UndoButton\nwait 0.8\n");
  EXPECT_EQ(TextOf("#undo/UndoButton/Count") + " " + TextOf("#undo/UndoButton/Caption"), "0 points");
  Enter(IndexOfLevel("Level3"));
  EXPECT_EQ(TextOf("#undo/UndoButton/Count") + " " + TextOf("#undo/UndoButton/Caption"), "1 point");
}

}  // namespace
}  // namespace tf::contenttest
