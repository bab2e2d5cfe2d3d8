/*
 * Runs GameManager through small scenes held in memory and checks what it does at a level's start,
 * finish, restart and quit, with the keys, and when parts are absent. A test gives a FlowScene its
 * scenes, loads one by build index and steps a frame so that start-up code has run; then it calls
 * the manager, taps the screen or sets keys, and reads the outcome from the canvases, the store,
 * the log and the world. The manager is reached through one static instance that a reload
 * replaces, so it has to be fetched again after a restart.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/core/application_settings.h"
#include "game/flow/game_manager.h"
#include "game/flow/levels.h"
#include "tests/game_flow/flow_scene.h"

namespace tf {
namespace {

using flowtest::FlowScene;
using flowtest::PlayerParts;
using flowtest::PositionOf;

// A level with its game manager, a loader, the next-level canvas (a button that loads the next
// level over a panel that fades in when played) and the hidden quit canvas.
const std::string kLevel = R"(
  { "id": "gm", "name": "GameManager", "components": [
    { "type": "GameManager", "nextLevelCanvasGO": "#next", "exitCanvas": "#quit", "levelRestartCounter": 0 } ] },
  { "id": "loader", "name": "Loader", "components": [ { "type": "LevelLoader" } ] },
  { "id": "next", "name": "NextLevelCanvas", "components": [ { "type": "Canvas" } ], "children": [
    { "id": "panel", "name": "Panel", "components": [
      { "type": "Image", "color": [1, 1, 1, 0] },
      { "type": "TweenAnimation", "animationType": "Fade", "endFloat": 1, "duration": 0.5, "ease": "Linear", "autoPlay": false } ] },
    { "id": "nextButton", "name": "NextButton", "components": [
      { "type": "RectTransform", "sizeDelta": [400, 200] },
      { "type": "Button", "onClick": [ { "target": "#loader", "call": "LevelLoader.LoadNextLevel" } ] } ] },
    { "id": "restartButton", "name": "RestartButton", "components": [
      { "type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [400, 200] },
      { "type": "Button", "onClick": [ { "target": "#gm", "call": "GameManager.ResetCurrentLevel" } ] } ] }
  ] },
  { "id": "quit", "name": "QuitCanvas", "active": false, "components": [ { "type": "Canvas" } ] })";

const std::string kPlainManager = R"({ "id": "gm", "name": "GameManager", "components": [ { "type": "GameManager" } ] })";
const std::string kLevels = R"({ "id": "levels", "name": "Levels", "components": [ { "type": "Levels" } ] })";

class LevelScene : public ::testing::Test {
 protected:
  // The menu is loaded before the level because its Levels registry outlives the scene change and
  // stores the progress when the level finishes. Loading scene 1 alone would leave nothing stored.
  void SetUp() override {
    s.SetScene(0, kLevels + ", " + kPlainManager);
    s.SetScene(1, kLevel);
    s.SetScene(2, kPlainManager);
    s.Load(0);
    s.Frames(1);
    s.Load(1);
    s.Frames(1);
    gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
  }
  Canvas& NextCanvas() { return *s.world.Find("NextLevelCanvas")->GetComponent<Canvas>(); }
  float PanelAlpha() { return s.world.Find("Panel")->GetComponent<Image>()->color.a; }
  // The next button has no offset, so it lies at the centre of the screen; the restart button is
  // 300 below.
  void TapNextButton() { s.TapScreen(s.input.ScreenSize() * 0.5f); }

  FlowScene s{3};
  // Points into the loaded level and dangles once that level is loaded again; tests that reload
  // use Instance() from there on.
  GameManager* gm = nullptr;
};

TEST_F(LevelScene, BeforeTheFirstFrameRecordsSettingsAndLocksTheNextLevelCanvas) {
  EXPECT_EQ(ApplicationSettings::targetFrameRate, 60);
  EXPECT_TRUE(ApplicationSettings::runInBackground);
  EXPECT_EQ(gm->currentLevelName, "Scene1");
  EXPECT_FALSE(NextCanvas().raycasterEnabled);
  EXPECT_TRUE(s.log->Contains("3")) << "the number of the canvas's direct children";
}

// The bare values written at every start (the registry's map, the canvas's child count) are for
// the log, not for the console.
TEST(GameStart, WritesItsDiagnosticValuesToTheLogButNotToTheConsole) {
  FlowScene s(3);
  s.SetScene(0, kLevels + ", " + kPlainManager);
  s.SetScene(1, kLevel);
  Log::AddSink(std::make_shared<ConsoleSink>());
  ::testing::internal::CaptureStdout();
  s.Load(0);
  s.Frames(1);
  s.Load(1);
  s.Frames(1);
  const std::string console = ::testing::internal::GetCapturedStdout();
  for (const char* bare : {"true", "false", "3"}) {
    // A line break is put in front so that a value on the very first line is found too; with
    // breaks on both sides, a longer line that contains the word does not count.
    EXPECT_EQ(("\n" + console).find(std::string("\n") + bare + "\n"), std::string::npos) << bare << " on the console";
  }
  EXPECT_EQ(s.log->Count("true"), 2u);  // indices 0 and 1 are open
  EXPECT_EQ(s.log->Count("false"), 1u);
  EXPECT_EQ(s.log->Count("3"), 1u);
  for (const auto& line : s.log->Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

TEST_F(LevelScene, TheNextLevelCanvasIgnoresTapsUntilTheLevelIsFinishedThenComesIn) {
  TapNextButton();
  s.Frames(5);
  EXPECT_EQ(s.scenes.ActiveSceneBuildIndex(), 1);
  EXPECT_FALSE(s.scenes.IsLoading());
  EXPECT_EQ(PanelAlpha(), 0.f);

  gm->FinishLevel();
  EXPECT_FALSE(NextCanvas().raycasterEnabled) << "live from the next frame";
  s.Frames(1);
  EXPECT_TRUE(NextCanvas().raycasterEnabled);
  // The fade is linear over 0.5 s, so at 0.25 s alpha is near 0.5, and the band leaves room for a
  // frame or so either way. After 0.75 s it must be complete: starting it afresh in each frame
  // would hold it near 0.
  s.Seconds(0.25f);
  EXPECT_GT(PanelAlpha(), 0.3f);
  EXPECT_LT(PanelAlpha(), 0.7f);
  s.Seconds(0.5f);
  EXPECT_EQ(PanelAlpha(), 1.f) << "asked to play every frame, it still plays once";

  TapNextButton();
  ASSERT_TRUE(s.RunUntil([&] { return s.scenes.ActiveSceneBuildIndex() == 2; }, 10));
}

TEST_F(LevelScene, TheRestartControlCountsAndReloadsTheLevel) {
  gm->FinishLevel();
  // The canvas takes taps from the frame after FinishLevel, so the tap below needs this step.
  s.Frames(1);
  s.TapScreen(s.input.ScreenSize() * 0.5f - Vec2{0.f, 300.f});
  EXPECT_EQ(s.Store().GetInt("levelRestartCounter"), 1);
  ASSERT_TRUE(s.RunUntil([&] { return !s.scenes.IsLoading(); }, 10));
  s.Frames(1);
  EXPECT_EQ(s.scenes.ActiveSceneBuildIndex(), 1);
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_FALSE(GameManager::Instance()->levelFinished) << "a fresh copy of the level";
  EXPECT_FALSE(NextCanvas().raycasterEnabled);
}

// A level is completed once, however often its end is asked for.
TEST_F(LevelScene, FinishLevelTwiceCompletesTheLevelOnce) {
  gm->FinishLevel();
  EXPECT_TRUE(s.StoredProgress().at(2));
  // Overwrites the stored progress so that a second completion would show: it would open index 2
  // again.
  s.SeedProgress({{0, true}});
  gm->FinishLevel();
  EXPECT_EQ(s.StoredProgress(), (std::map<int32_t, bool>{{0, true}}));
  EXPECT_TRUE(gm->levelFinished);
}

struct RestartCase {
  const char* name;
  // Set in the level's JSON. The new count is this value plus one, whatever the store held before:
  // 0 with 7 stored gives 1, not 8. At INT32_MAX it stays there instead of overflowing.
  int32_t levelDataCounter;
  int32_t storedBefore;  // what an earlier restart left in the store
  int32_t stored;
};

class ResetCurrentLevel : public ::testing::TestWithParam<RestartCase> {};

TEST_P(ResetCurrentLevel, StoresTheCounterThenReloadsTheLevel) {
  const RestartCase& c = GetParam();
  FlowScene s(3);
  s.SetScene(1, R"({ "id": "gm", "name": "GameManager", "components": [ { "type": "GameManager", "levelRestartCounter": )" +
                    std::to_string(c.levelDataCounter) + " } ] }");
  s.Store().SetInt("levelRestartCounter", c.storedBefore);
  s.Load(1);
  s.Frames(1);
  GameManager* gm = GameManager::Instance();
  gm->levelFinished = true;
  Object& leftover = s.world.CreateObject("Leftover");

  gm->ResetCurrentLevel();
  EXPECT_EQ(s.Store().GetInt("levelRestartCounter"), c.stored) << "stored before the reload starts";
  // The reload has been asked for but not carried out: an object built by hand is still there
  // until the frames below run.
  EXPECT_EQ(s.world.Find("Leftover"), &leftover);
  s.Frames(3);
  EXPECT_EQ(s.world.Find("Leftover"), nullptr) << "the level was loaded again";
  EXPECT_EQ(s.scenes.ActiveSceneBuildIndex(), 1);
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_FALSE(GameManager::Instance()->levelFinished);
  // The reloaded manager takes its counter from the level data again, so with 4 there a further
  // restart would store 5 once more.
  EXPECT_EQ(GameManager::Instance()->levelRestartCounter, c.levelDataCounter);
}

INSTANTIATE_TEST_SUITE_P(Counters, ResetCurrentLevel,
                         ::testing::Values(RestartCase{"FirstRestart", 0, 7, 1}, RestartCase{"FromLevelData", 4, 0, 5},
                                           RestartCase{"Saturates", INT32_MAX, 0, INT32_MAX}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- keys ----

struct KeyCase {
  const char* name;
  bool t, escape, focus;
  float timeScale;
  bool quits;
};

class Keys : public ::testing::TestWithParam<std::tuple<KeyCase, int>> {};

// Each of the five cases runs in the menu and in the level, ten tests in all. T works without
// focus, while Escape needs it.
TEST_P(Keys, SpeedUpWhileTIsHeldAndQuitOnEscapeWithFocus) {
  const auto& [c, sceneIndex] = GetParam();
  FlowScene s(2);
  s.SetScene(0, kPlainManager);
  s.SetScene(1, kLevel);
  s.Load(sceneIndex);
  s.Frames(1);
  s.world.GetTime().timeScale = 0.5f;  // anything else set: overridden every frame
  s.world.Keys().focus = c.focus;
  s.world.Keys().SetKey(Key::T, c.t);
  s.world.Keys().SetKey(Key::Escape, c.escape);
  s.world.Step();
  EXPECT_EQ(s.world.GetTime().timeScale, c.timeScale);
  EXPECT_EQ(s.world.QuitRequested(), c.quits);
  EXPECT_FALSE(s.log->Contains("quitting game")) << "the key quits without a word";

  s.world.Keys().SetKey(Key::T, false);
  s.world.Step();
  EXPECT_EQ(s.world.GetTime().timeScale, 1.0f) << "back on the first frame after T is released";
}

INSTANTIATE_TEST_SUITE_P(
    MenuAndLevel, Keys,
    ::testing::Combine(::testing::Values(KeyCase{"Nothing", false, false, true, 1.0f, false},
                                         KeyCase{"T", true, false, true, 2.0f, false},
                                         KeyCase{"EscapeWithFocus", false, true, true, 1.0f, true},
                                         KeyCase{"EscapeWithoutFocus", false, true, false, 1.0f, false},
                                         KeyCase{"TWithoutFocus", true, false, false, 2.0f, false}),
                       ::testing::Values(0, 1)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == 0 ? "InMenu" : "InLevel");
    });

// The same level text at build index 0: the index, not the content, makes a scene the menu, so the
// canvas keeps its raycaster and the number of its children is not logged.
TEST(GameManager, TheMenuPreparesNoNextLevelCanvas) {
  FlowScene s(2);
  s.SetScene(0, kLevel);
  s.Load(0);
  s.Frames(1);
  EXPECT_TRUE(s.world.Find("NextLevelCanvas")->GetComponent<Canvas>()->raycasterEnabled);
  EXPECT_FALSE(s.log->Contains("3"));
}

// ---- the quit canvas ----

struct QuitCase {
  const char* name;
  bool shownBefore;
  bool show;  // ShowQuitCanvas, or else DeclineQuitGame
  bool shownAfter;
};

// The parameter comes in through WithParamInterface because LevelScene already derives from Test;
// TestWithParam would bring in a second Test base.
class QuitCanvas : public LevelScene, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitCanvas, ShowAndDeclineOnlyChangeWhatNeedsChanging) {
  Canvas* canvas = gm->exitCanvas.Get();
  ASSERT_NE(canvas, nullptr);
  canvas->GetObject().SetActive(GetParam().shownBefore);
  if (GetParam().show) {
    gm->ShowQuitCanvas();
  } else {
    gm->DeclineQuitGame();
  }
  // Asking twice changes nothing: showing a shown canvas leaves it shown, and declining with a
  // hidden one leaves it hidden.
  EXPECT_EQ(canvas->GetObject().ActiveSelf(), GetParam().shownAfter);
  EXPECT_FALSE(s.world.QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Operations, QuitCanvas,
                         ::testing::Values(QuitCase{"ShowHidden", false, true, true},
                                           QuitCase{"ShowShown", true, true, true},
                                           QuitCase{"DeclineShown", true, false, false},
                                           QuitCase{"DeclineHidden", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelScene, ApplyQuitGameSaysSoAndQuits) {
  gm->ApplyQuitGame();
  // Unlike the Escape key, this way out leaves a line in the log.
  EXPECT_TRUE(s.log->Contains("quitting game"));
  EXPECT_TRUE(s.world.QuitRequested());
}

// No canvas is set in this manager and the menu with its registry was not loaded, so the calls
// have to cope with nothing to act on; finishing still sets the flag but writes no progress.
TEST(GameManager, WithoutCanvasesOrRegistryTheLevelStillFinishes) {
  FlowScene s(3);
  s.SetScene(1, kPlainManager);
  s.Load(1);
  s.Frames(1);
  GameManager* gm = GameManager::Instance();
  gm->ShowQuitCanvas();
  gm->DeclineQuitGame();
  gm->FinishLevel();
  s.Frames(2);
  EXPECT_TRUE(gm->levelFinished);
  EXPECT_FALSE(s.Store().HasKey("COMPLETED_LEVELS_BY_SCENE"));
}

// The whole object goes, not just the component, and the instance stays with the manager that
// comes first in the scene.
TEST(GameManager, ASecondManagerDestroysItsOwnObject) {
  FlowScene s(2);
  s.SetScene(1, kPlainManager + R"(, { "id": "gm2", "name": "SecondManager", "components": [ { "type": "GameManager" } ] })");
  s.Load(1);
  s.Frames(1);
  EXPECT_EQ(s.world.Find("SecondManager"), nullptr);
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_EQ(&GameManager::Instance()->GetObject(), s.world.Find("GameManager"));
}

TEST(GameManager, PlayerActionSwitchBlocksAndReleasesTheMoves) {
  FlowScene s(2);
  s.SetScene(1, kPlainManager);
  s.Load(1);
  // Placed after the load, which would otherwise replace these tiles and the player.
  s.Rows({"STTT"});
  PlayerParts player = s.Player();
  s.Frames(2);
  GameManager* gm = GameManager::Instance();

  gm->DisablePlayerAction();
  s.Swipe(GestureDirection::DownRight);
  s.Frames(40);
  EXPECT_NEAR(PositionOf(*player.object).x, 0.f, 1e-3f);

  gm->EnablePlayerAction();
  s.Swipe(GestureDirection::DownRight);
  ASSERT_TRUE(s.RunUntil([&] { return !player.movement->currentlyWalking; }));
  // One tile and not two: the swipe made while moves were blocked was dropped, not kept for later.
  EXPECT_NEAR(PositionOf(*player.object).x, 1.f, 1e-3f);
}

}  // namespace
}  // namespace tf
