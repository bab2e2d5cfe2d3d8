// The shipped levels, played from the menu: every solution in content/solutions finishes its
// level and opens the next; a wrong order of moves leaves a puzzle unsolvable until a restart;
// every undo point buys one undo; progress outlives the run that made it.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/transform.h"
#include "game/actors/imitator_movement.h"
#include "game/actors/player.h"
#include "game/actors/player_movement.h"
#include "game/tiles/single_tile.h"
#include "game/solver/dead_end_notice.h"
#include "engine/store/store.h"
#include "tests/support/stored_progress.h"
#include "game/flow/levels.h"
#include "tests/content/level_play.h"

namespace tf::contenttest {
namespace {

std::string SolutionOf(const BuildLevel& level) { return ContentDir() + "/solutions/" + level.stem + ".txt"; }

const DeadEndNotice& NoticeOf(World& world) {
  const auto* notice = world.FindObjectOfType<DeadEndNotice>();
  if (!notice) throw std::runtime_error("the level has no dead-end notice");
  return *notice;
}

// Progress as if every level before this one had been finished.
void OpenUpTo(int index) {
  testsupport::StoreOpenUpTo(BuildFiles(), index);
}

int LastIndex() { return static_cast<int>(LevelsInBuild().size()); }

class Solutions : public ShippedGame, public ::testing::WithParamInterface<BuildLevel> {};

TEST_P(Solutions, FinishTheLevelAndOpenTheNext) {
  const BuildLevel level = GetParam();
  if (level.index > 1) OpenUpTo(level.index);
  StartGame();
  if (level.index < LastIndex()) {
    ASSERT_NE(ButtonOf("#level" + std::to_string(level.index + 1)), nullptr);
    EXPECT_FALSE(ButtonOf("#level" + std::to_string(level.index + 1))->IsInteractable());
  }
  EnterLevelFromMenu(level.index);
  RunFrames(2);
  const int budget = std::stoi(TextOf("#undo/UndoButton/Count"));
  EXPECT_GT(budget, 0);
  EXPECT_EQ(UndoPoints(), budget) << "the counter shows the points the level grants";

  RunScript(SolutionOf(level));

  EXPECT_TRUE(LevelFinished()) << level.stem << ": the solution does not finish the level";
  EXPECT_EQ(NoticeOf(*world).timesShown, 0) << level.stem << ": a solution never passes a dead end";
  EXPECT_TRUE(Levels::Instance()->IsOpen(level.index + 1)) << "finishing opens the next build index";
  if (level.index < LastIndex()) {
    EXPECT_TRUE(StoredProgress()[level.index + 1]) << "and stores it at once";
  }
  EXPECT_TRUE(ContentComplaints().empty()) << ContentComplaints().front();

  // The next-level control: the following level; after the last one, the end-of-game panel's
  // way back to the menu.
  Tap(level.index < LastIndex() ? "NextButton" : "EndMenuButton");
  const int next = level.index < LastIndex() ? level.index + 1 : 0;
  ASSERT_TRUE(WaitForScene(next));
  RunFrames(2);
  const int granted = next == 0 ? 0 : std::stoi(TextOf("#undo/UndoButton/Count"));
  EXPECT_EQ(UndoPoints(), granted) << "points left over are handed back when a level is left";
}

// However a level brings the player in (a start place, a point or a tile that comes down with
// it), once the start is over the player stands free on its tile, at a player's height, and may
// move: nothing that carried it in still holds it.
TEST_P(Solutions, SetThePlayerDownFreeOnItsStartTile) {
  const BuildLevel level = GetParam();
  if (level.index > 1) OpenUpTo(level.index);
  StartGame();
  EnterLevelFromMenu(level.index);
  RunFrames(150);
  const auto* player = world->FindObjectOfType<Player>();
  ASSERT_NE(player, nullptr);
  for (const Object* holder = player->GetObject().Parent(); holder; holder = holder->Parent()) {
    EXPECT_EQ(holder->GetComponent<SingleTile>(), nullptr) << level.stem << ": still held by " << holder->Name();
  }
  EXPECT_NEAR(player->GetTransform().Position().y, 0.2f, 0.01f) << level.stem;
  EXPECT_TRUE(PlayerMovement::playerCanMove) << level.stem;
}

INSTANTIATE_TEST_SUITE_P(Shipped, Solutions, ::testing::ValuesIn(LevelsInBuild()),
                         [](const auto& info) { return info.param.stem; });

TEST_F(ShippedGame, ProgressOutlivesTheRunThatMadeIt) {
  StartGame();
  EnterLevelFromMenu(1);
  RunScript(SolutionOf(LevelsInBuild().front()));
  ASSERT_TRUE(LevelFinished());
  world.reset();  // the player quits; the store stays

  StartGame();
  EXPECT_TRUE(ButtonOf("#level1")->IsInteractable());
  EXPECT_TRUE(ButtonOf("#level2")->IsInteractable());
  EXPECT_FALSE(ButtonOf("#level3")->IsInteractable());
}

// Progress stored by a build without the red-switch and blue-plate levels (by build index, in
// the order Menu, Level1 ... Level14): the menu opens the same levels, and the inserted ones a
// player has passed.
TEST_F(ShippedGame, AnOldProgressMapOpensTheSameLevelsInTheMenu) {
  IntBoolMap old;
  for (int i = 0; i <= 15; ++i) old[i] = i <= 6;  // Level1 to Level5 finished, Level6 open
  Store::Current().SetIntBoolMap("COMPLETED_LEVELS", old);
  StartGame();
  auto open = [&](const char* stem) { return ButtonOf("#level" + std::to_string(IndexOfLevel(stem)))->IsInteractable(); };
  for (const char* stem : {"Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "RedSwitch", "BluePlate"}) {
    EXPECT_TRUE(open(stem)) << stem;
  }
  for (const char* stem : {"Level7", "Level8", "Level14"}) EXPECT_FALSE(open(stem)) << stem;
  EXPECT_EQ(Store::Current().GetIntBoolMap("COMPLETED_LEVELS"), old) << "the old key is kept as it was";
}

TEST_F(ShippedGame, FiveTapsOnTheTitleOpenEveryLevel) {
  StartGame();
  EXPECT_FALSE(ButtonOf("#level2")->IsInteractable());
  for (int tap = 1; tap <= 4; ++tap) Tap("#secret" + std::to_string(tap));
  EXPECT_FALSE(ButtonOf("#level2")->IsInteractable()) << "four taps are not enough";
  Tap("#secret5");
  for (const BuildLevel& level : LevelsInBuild()) {
    EXPECT_TRUE(ButtonOf("#level" + std::to_string(level.index))->IsInteractable()) << level.stem;
  }
}

// A puzzle played in the wrong order: the level cannot be finished any more; the restart
// button brings the level back as it started (points included), and the solution then works.
struct WrongOrder {
  const char* stem;
  const char* why;
};

// A level of the build by the stem of its scene file.
BuildLevel LevelNamed(const std::string& stem) {
  for (const BuildLevel& level : LevelsInBuild()) {
    if (level.stem == stem) return level;
  }
  ADD_FAILURE() << stem << " is not in the build";
  return {};
}

class WrongOrders : public ShippedGame, public ::testing::WithParamInterface<WrongOrder> {};

TEST_P(WrongOrders, StrandThePlayerUntilARestart) {
  const BuildLevel level = LevelNamed(GetParam().stem);
  ASSERT_GT(level.index, 0);
  OpenUpTo(level.index);
  StartGame();
  EnterLevelFromMenu(level.index);
  RunFrames(2);
  const int budget = UndoPoints();

  RunScript(SourceDir() + "/tests/content/wrong_orders/" + level.stem + ".txt");
  EXPECT_FALSE(LevelFinished()) << level.stem << ": " << GetParam().why;
  RunFrames(60);  // the player learns it within a second of the level coming to rest
  EXPECT_TRUE(NoticeOf(*world).Showing()) << level.stem << ": stranded without a word";
  ASSERT_NE(NoticeOf(*world).notice.Get(), nullptr);
  EXPECT_TRUE(NoticeOf(*world).notice.Get()->ActiveInHierarchy()) << "the line on the HUD";
  float restartMost = 0.f, undoMost = 0.f;
  for (int frame = 0; frame < 30; ++frame) {
    RunFrames(1);
    restartMost = std::max(restartMost, Find("RestartButton")->GetTransform().LocalScale().x);
    undoMost = std::max(undoMost, Find("UndoButton")->GetTransform().LocalScale().x);
  }
  EXPECT_GT(restartMost, 1.05f) << "the restart button pulses";
  EXPECT_GT(undoMost, 1.05f) << "the undo button pulses";

  GameManager* stuck = GameManager::Instance();
  Tap("RestartButton");
  for (int frame = 0; frame < 120 && GameManager::Instance() == stuck; ++frame) RunFrames(1);
  ASSERT_NE(GameManager::Instance(), stuck) << "the restart button did not reload the level";
  ASSERT_TRUE(WaitForScene(level.index));
  RunFrames(2);
  EXPECT_EQ(Store::Current().GetInt("levelRestartCounter"), 1);
  EXPECT_EQ(UndoPoints(), budget) << "a restart gives the level's points again, no more";

  EXPECT_FALSE(NoticeOf(*world).Showing()) << "a restart leaves the dead end";

  RunScript(SolutionOf(level));
  EXPECT_TRUE(LevelFinished()) << level.stem;
}

INSTANTIATE_TEST_SUITE_P(Puzzles, WrongOrders,
                         ::testing::Values(WrongOrder{"Level1", "straight on along the top row, past the turn"},
                                           WrongOrder{"Level2", "the held swipe down the side let go past the corner"},
                                           WrongOrder{"Level3", "the stone pushed straight on jams against the fire"},
                                           WrongOrder{"RedSwitch", "straight on to the gap, past the way round to the switch"},
                                           WrongOrder{"Level4", "walking to the gap before the switch"},
                                           WrongOrder{"Level5", "up the side tile to press the twin's switch oneself"},
                                           WrongOrder{"BluePlate", "the player on the plate, which holds only a stone"},
                                           WrongOrder{"Level6", "the stone pushed away from the plate"},
                                           WrongOrder{"Level7", "the first step right strands the twin"},
                                           WrongOrder{"Level8", "the stone pushed down blocks the last row"},
                                           WrongOrder{"Level9", "the stone pushed straight down in front of the fire"},
                                           WrongOrder{"Level10", "the stone pushed sideways misses the plate"},
                                           WrongOrder{"Level11", "stepping down first takes the twin off its row"},
                                           WrongOrder{"Level12", "going round below the stone leaves it off the plate"},
                                           WrongOrder{"Level13", "the plate's tile walked over before the pull"},
                                           WrongOrder{"Level14", "the magnet's line crossed before the pull"},
                                           WrongOrder{"Level15", "walking round to the stone's landing before pushing it"},
                                           WrongOrder{"Level16", "three steps right take the twin past its column"},
                                           WrongOrder{"Level17", "stepping down with the twin leaves your stone beside you"},
                                           WrongOrder{"Level18", "a step right after the first push, not round to the left"},
                                           WrongOrder{"Level19", "the twin sent up twice before the undo"},
                                           WrongOrder{"Level20", "the stone pushed before the switch"},
                                           WrongOrder{"Level22", "the twin sent through the first gate itself"},
                                           WrongOrder{"Level21", "the twin pushes its stone onto the shining tile"},
                                           WrongOrder{"Level23", "the twin, copying, walks ahead of you off the shining tile"}),
                         [](const auto& info) { return std::string(info.param.stem); });

// Each point buys one undo: the undo acts before its point is spent, so the last point works
// too; with none left the button goes grey and spends nothing.
TEST_F(ShippedGame, EveryUndoPointBuysOneUndo) {
  OpenUpTo(IndexOfLevel("Level4"));
  StartGame();
  EnterLevelFromMenu(IndexOfLevel("Level4"));  // two points
  auto scaleOf = [&](const char* tile) { return Find(tile)->GetTransform().LocalScale().y; };
  auto play = [&](const char* text) {
    std::string error;
    ASSERT_TRUE(ScriptRunner(*world, 1.f / 60.f).Run(text, "undo.script", error)) << error;
  };
  play("wait 1\nswipe DownRight\nwait 1.2");
  EXPECT_LT(scaleOf("#tile_0_1"), 0.01f) << "the start tile crumbled";

  Tap("UndoButton");
  play("wait 0.8");
  EXPECT_NEAR(scaleOf("#tile_0_1"), 1.01f, 0.01f);
  EXPECT_EQ(UndoPoints(), 1);
  EXPECT_EQ(TextOf("#undo/UndoButton/Count"), "1");

  play("swipe UpLeft\nwait 1.2");
  EXPECT_LT(scaleOf("#tile_1_1"), 0.01f);
  Tap("UndoButton");
  play("wait 0.8");
  EXPECT_NEAR(scaleOf("#tile_1_1"), 1.01f, 0.01f) << "the last point still buys an undo";
  EXPECT_EQ(UndoPoints(), 0);
  EXPECT_EQ(TextOf("#undo/UndoButton/Count"), "0");
  EXPECT_FALSE(ButtonOf("UndoButton")->IsInteractable());

  const size_t spent = log->Count("Player has 0 undo points left.");
  Tap("UndoButton");
  EXPECT_EQ(UndoPoints(), 0);
  EXPECT_EQ(log->Count("Player has 0 undo points left."), spent);
}

// The HUD's corner and the title card name the level by its place in the build.
TEST_F(ShippedGame, TheHudNamesTheLevelByItsPlaceInTheBuild) {
  for (int index : {1, 7, 14}) {
    LoadLevel(index);
    EXPECT_EQ(TextOf("#kit/Hud/LevelNumber"), "Level " + std::to_string(index));
    EXPECT_EQ(TextOf("#kit/Hud/Intro/Number"), "Level " + std::to_string(index));
  }
}

// The twin's tap target answers a real tap where the camera shows the twin.
TEST_F(ShippedGame, ATapOnTheTwinSwitchesItsCopyingOn) {
  LoadLevel(IndexOfLevel("Level5"));
  Object* twin = Find("#twin1");
  ASSERT_NE(twin, nullptr);
  auto* movement = twin->GetComponent<ImitatorMovement>();
  ASSERT_FALSE(movement->imitatePlayerMovement);
  EXPECT_FALSE(Find("#twin1/Marker")->ActiveSelf());

  TapWorld(twin->GetTransform().Position() + Vec3{0.f, 0.6f, 0.f});
  EXPECT_TRUE(movement->imitatePlayerMovement);
  EXPECT_TRUE(Find("#twin1/Marker")->ActiveSelf());
  EXPECT_EQ(log->Count("Trigger move on/off"), 1u);
  RunFrames(70);
  EXPECT_FALSE(Find("#tapHint")->ActiveSelf()) << "the tap hint fades away once the twin copies";
}

// The character controllers answer every parameter the game sets with the state of that name,
// and the hands-on-the-tile event of HoldingDown reaches a receiver on the character.
struct ControllerCase {
  const char* object;
  const char* level;  // its scene stem
  const char* trigger;
  const char* state;
};

class Controllers : public ShippedGame, public ::testing::WithParamInterface<ControllerCase> {};

TEST_P(Controllers, PlayTheStateOfEachTrigger) {
  const ControllerCase c = GetParam();
  LoadLevel(IndexOfLevel(c.level));
  RunFrames(120);  // past the kneel at the start
  Animator* animator = Find(c.object)->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->IsName("Idle") || animator->IsName("IdleBreathe")) << animator->GetCurrentStateName();
  animator->SetTrigger(c.trigger);
  RunFrames(1);
  EXPECT_EQ(animator->GetCurrentStateName(), c.state);
  RunFrames(90);
  EXPECT_TRUE(ContentComplaints().empty()) << ContentComplaints().front();
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Controllers,
    ::testing::Values(ControllerCase{"#player", "Level1", "Pushing", "Push"}, ControllerCase{"#player", "Level1", "Sitting", "Sit"},
                      ControllerCase{"#player", "Level1", "Kneel", "Kneel"}, ControllerCase{"#player", "Level1", "Scared", "Scared"},
                      ControllerCase{"#player", "Level1", "HoldingDown", "HoldingDown"},
                      ControllerCase{"#player", "Level1", "PortalWalkIn", "PortalWalkIn"},
                      ControllerCase{"#player", "Level1", "LookDown", "LookDown"},
                      ControllerCase{"#twin1", "Level7", "Pushing", "Push"},
                      ControllerCase{"#twin1", "Level7", "HoldingDown", "HoldingDown"}),
    [](const auto& info) {
      return std::string(info.param.object + 1) + "_" + info.param.trigger;
    });

// While the quit question is up, a swipe behind it moves nobody; declining brings the game back.
TEST_F(ShippedGame, TheQuitQuestionHoldsThePlayerUntilDeclined) {
  LoadLevel(1);
  RunFrames(60);
  Object* player = Find("#player");
  // A flick in the lower part of the screen, away from the question's buttons.
  auto swipeRight = [&] {
    Input& input = world->GetModule<Input>();
    const Vec2 from{540.f, 500.f};
    input.FeedTouch(0, TouchPhase::Began, from);
    RunFrames(1);
    input.FeedTouch(0, TouchPhase::Moved, from + Vec2{150.f, -150.f});
    RunFrames(1);
    input.FeedTouch(0, TouchPhase::Ended, from + Vec2{150.f, -150.f});
    RunFrames(40);
  };
  Object* question = Find("#kit/QuitCanvas");
  ASSERT_NE(question, nullptr);
  Tap("MenuButton");
  ASSERT_TRUE(question->ActiveSelf());
  swipeRight();
  EXPECT_NEAR(player->GetTransform().Position().x, 0.f, 1e-3f);
  Tap("BackButton");
  EXPECT_FALSE(question->ActiveSelf());
  swipeRight();
  EXPECT_NEAR(player->GetTransform().Position().x, 1.f, 1e-3f);
}

TEST_F(ShippedGame, TheKneelAtTheStartEndsStandingAndFreesTheMoves) {
  LoadLevel(1);
  Animator* animator = Find("#player")->GetComponent<Animator>();
  EXPECT_EQ(animator->GetCurrentStateName(), "Kneel");
  EXPECT_FALSE(PlayerMovement::playerCanMove);
  RunFrames(40);
  EXPECT_EQ(animator->GetCurrentStateName(), "Up");
  RunFrames(40);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_TRUE(PlayerMovement::playerCanMove);
}

}  // namespace
}  // namespace tf::contenttest
