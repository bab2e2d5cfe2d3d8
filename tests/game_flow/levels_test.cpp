/*
 * Runs small builds of JSON scenes and checks how level progress is created, stored, carried over
 * from an older format, shown in the menu and used when scenes load. Most tests set up scenes and
 * seed the store first, then load scene 0, where the Levels registry reads the store and writes
 * its result back. The registry outlives scene loads, so tests visit the menu before a level and
 * then find the same progress there. The menu tests read that progress through level buttons,
 * marks and pages. The last groups check the completion event and the loading screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/content_source.h"
#include "engine/ui/button.h"
#include "engine/ui/paged_grid.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_loader.h"
#include "game/flow/levels.h"
#include "game/flow/menu_manager.h"
#include "tests/game_flow/flow_scene.h"

namespace tf {
namespace {

using flowtest::FlowScene;
using Map = std::map<int32_t, bool>;

// The older key, a map from build index to open. Tests seed it to check that it is read and then
// left unchanged.
constexpr const char* kKey = "COMPLETED_LEVELS";
// The key progress is written to by default: the text of a JSON object from scene name to open.
constexpr const char* kScenesKey = "COMPLETED_LEVELS_BY_SCENE";

// The id also serves as the object's name. fields holds raw JSON members without a leading comma,
// which is added here: "resetSavedLevelsData": true ends up right after the component's type.
std::string LevelsObject(const std::string& id = "levels", const std::string& fields = "") {
  return R"({ "id": ")" + id + R"(", "name": ")" + id + R"(", "components": [ { "type": "Levels")" +
         (fields.empty() ? "" : ", " + fields) + " } ] }";
}
const std::string kGameManager = R"({ "id": "gm", "name": "GameManager", "components": [ { "type": "GameManager" } ] })";

// A menu (index 0) holding the registry, and levels holding a game manager.
void MenuAndLevels(FlowScene& s, int sceneCount, const std::string& menuExtra = "") {
  // menuExtra is appended straight after the manager's object, so it has to begin with its own
  // comma.
  s.SetScene(0, LevelsObject() + ", " + kGameManager + menuExtra);
  for (int i = 1; i < sceneCount; ++i) s.SetScene(i, kGameManager);
}

// Reads what was stored, not what the registry holds in memory, so tests compare the two
// separately.
Map Stored(FlowScene& s) { return s.StoredProgress(); }

class FirstRun : public ::testing::TestWithParam<int> {};

// The parameter is the number of scenes. With 3 the fresh map is 0 and 1 open and 2 closed; with 2
// there is nothing left to close.
TEST_P(FirstRun, StoresTheMenuAndTheFirstLevelOpen) {
  const int n = GetParam();
  FlowScene s(n);
  MenuAndLevels(s, n);
  s.Load(0);
  Map expected;
  for (int i = 0; i < n; ++i) expected[i] = i <= 1;
  EXPECT_EQ(Stored(s), expected);
  ASSERT_NE(Levels::Instance(), nullptr);
  EXPECT_EQ(Levels::Instance()->completedLevels, expected);
  EXPECT_TRUE(Levels::Instance()->currentLevelName.empty());

  s.Frames(1);  // one line per entry, in the map's order
  std::vector<std::string> lines, logged;
  for (int i = 0; i < n; ++i) lines.push_back(i <= 1 ? "true" : "false");
  // Other log lines are skipped, so this compares just the entries, their number and their order.
  for (const auto& t : s.log->Texts()) {
    if (t == "true" || t == "false") logged.push_back(t);
  }
  EXPECT_EQ(logged, lines);
}

INSTANTIATE_TEST_SUITE_P(BuildSizes, FirstRun, ::testing::Values(2, 3, 5));

struct CompleteCase {
  const char* name;
  int sceneCount;
  // The build index of the level that is finished.
  int level;
};

class CompleteLevel : public ::testing::TestWithParam<CompleteCase> {};

// Finishing level n opens index n + 1 and leaves the other entries alone. In a build of four,
// finishing 1 gives 0, 1 and 2 open and 3 closed. In a build of three, finishing 2 adds an entry 3
// that has no scene.
TEST_P(CompleteLevel, OpensTheNextIndexAndStoresBeforeAnySceneChange) {
  const CompleteCase& c = GetParam();
  FlowScene s(c.sceneCount);
  MenuAndLevels(s, c.sceneCount);
  // The registry lives in the menu scene, so the menu has to load first. It then survives into the
  // level, where the game manager reports to it.
  s.Load(0);
  s.Frames(1);
  s.Load(c.level);
  s.Frames(1);
  ASSERT_NE(GameManager::Instance(), nullptr);

  GameManager::Instance()->FinishLevel();
  // No frame has run since FinishLevel, so this and the next check show that the progress below
  // was stored with no scene change begun.
  EXPECT_EQ(s.scenes.ActiveSceneBuildIndex(), c.level);
  EXPECT_FALSE(s.scenes.IsLoading());
  Map expected;
  for (int i = 0; i < c.sceneCount; ++i) expected[i] = i <= 1;
  expected[c.level + 1] = true;  // past the last scene too: stored as the last scene's "finished"
  EXPECT_EQ(Levels::Instance()->completedLevels, expected);
  EXPECT_EQ(Stored(s), expected);
  EXPECT_EQ(Levels::Instance()->currentLevelName, "Scene" + std::to_string(c.level));
  EXPECT_TRUE(GameManager::Instance()->levelFinished);

  // Finishing an already finished level must not open a further one or drop an entry.
  GameManager::Instance()->FinishLevel();  // again: the same map
  EXPECT_EQ(Stored(s), expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, CompleteLevel,
                         ::testing::Values(CompleteCase{"FirstOfFour", 4, 1}, CompleteCase{"SecondOfFour", 4, 2},
                                           CompleteCase{"LastOfThree", 3, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Levels, SurvivesSceneLoadsAndACopyInALaterSceneDestroysItself) {
  FlowScene s(3);
  MenuAndLevels(s, 3);
  // The copy would wipe the progress if it ran.
  s.SetScene(1, kGameManager + ", " + LevelsObject("copy", R"("resetSavedLevelsData": true)"));
  // Differs from fresh progress in index 2, which would be closed there, so a wipe by the copy
  // could not go unnoticed.
  const Map progress{{0, true}, {1, true}, {2, true}};
  s.SeedProgress(progress);
  s.Load(0);
  // Kept to prove that the same object is still registered after the load, not an equal one that
  // took its place.
  Levels* first = Levels::Instance();
  s.Frames(1);
  s.Load(1);
  // Time for the copy in the new scene to find the slot taken and remove itself.
  s.Frames(2);
  EXPECT_EQ(Levels::Instance(), first);
  EXPECT_EQ(s.world.FindObjectsOfType<Levels>().size(), 1u);
  EXPECT_EQ(s.world.Find("copy"), nullptr);
  EXPECT_EQ(first->completedLevels, progress);
  EXPECT_EQ(Stored(s), progress) << "the copy wiped nothing";
}

struct StoredCase {
  const char* name;
  // Raw JSON members for the component, passed to LevelsObject as they are.
  std::string fields;  // of the registry
  Map before;          // stored before the run; empty: nothing stored
  Map after;
};

class Creation : public ::testing::TestWithParam<StoredCase> {};

// On creation the registry adds a closed entry for each scene the stored map lacks and then opens
// level 1. A stored 0 open and 1 closed in a build of four becomes 0 and 1 open, 2 and 3 closed.
TEST_P(Creation, LoadsTheStoredMapOpeningTheFirstLevel) {
  const StoredCase& c = GetParam();
  FlowScene s(4);
  s.SetScene(0, LevelsObject("levels", c.fields));
  if (!c.before.empty()) s.SeedProgress(c.before);
  s.Load(0);
  EXPECT_EQ(Stored(s), c.after);
  EXPECT_EQ(Levels::Instance()->completedLevels, c.after);
}

// The reset case starts with all four open, so the closed 2 and 3 in its result can come only from
// the wipe.
INSTANTIATE_TEST_SUITE_P(
    Stored, Creation,
    ::testing::Values(
        StoredCase{"ProgressKept", "", {{0, true}, {1, true}, {2, true}, {3, false}}, {{0, true}, {1, true}, {2, true}, {3, false}}},
        StoredCase{"MissingLevelsClosedPlusFirstLevel", "", {{0, true}, {1, false}}, {{0, true}, {1, true}, {2, false}, {3, false}}},
        StoredCase{"ClearedOpensTheFirstLevelAgain", "", {{0, true}, {1, false}, {2, false}, {3, false}},
                   {{0, true}, {1, true}, {2, false}, {3, false}}},
        StoredCase{"ResetWipesProgress", R"("resetSavedLevelsData": true)", {{0, true}, {1, true}, {2, true}, {3, true}},
                   {{0, true}, {1, true}, {2, false}, {3, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The old key holds a number where a map is expected. It counts as no progress, so the fresh map
// is stored under the new key, and the number is not overwritten.
TEST(Levels, AnOldKeyOfAnotherTypeGivesTheFreshProgressAndIsLeftAsItWas) {
  FlowScene s(3);
  s.SetScene(0, LevelsObject());
  s.Store().SetInt(kKey, 5);
  s.Load(0);
  EXPECT_EQ(Stored(s), (Map{{0, true}, {1, true}, {2, false}}));
  EXPECT_EQ(s.Store().GetInt(kKey), 5);
}

// With an identifier of its own the registry must write neither of the default keys, or two
// registries could mix their progress.
TEST(Levels, UsesItsOwnKey) {
  FlowScene s(3);
  s.SetScene(0, LevelsObject("levels", R"("completedLevelsIdentifier": "PROGRESS_B")"));
  s.Load(0);
  EXPECT_FALSE(s.Store().HasKey(kScenesKey));
  EXPECT_FALSE(s.Store().HasKey(kKey));
  EXPECT_EQ(s.StoredProgress("PROGRESS_B"), (Map{{0, true}, {1, true}, {2, false}}));
}

// ---- progress by scene name, and the old index map carried over ----

// The order of the builds that stored the index map, and today's, with two levels inserted.
const std::vector<std::string> kOldOrder = {"Menu", "Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7"};
// RedSwitch comes in at index 4 and BluePlate at 7, which shifts what follows. Level4 moves from
// index 4 to 5 and Level6 from 6 to 8, so an old index read as a new one would name the wrong
// level.
const std::vector<std::string> kNewOrder = {"Menu",   "Level1", "Level2",    "Level3", "RedSwitch",
                                            "Level4", "Level5", "BluePlate", "Level6", "Level7"};

// A build of these scene names, the registry in the first.
class NamedBuild : public ::testing::Test {
 protected:
  // Each scene becomes a file named after it, since the progress is keyed by scene name. The menu
  // alone holds the registry; the other scenes are empty.
  void SetUp() override {
    std::vector<std::string> build;
    for (const std::string& name : kNewOrder) {
      build.push_back("scenes/" + name + ".json");
      s.AddFile(build.back(), flowtest::SceneText(name == "Menu" ? LevelsObject() : ""));
    }
    s.scenes.SetBuildList(build);
  }
  Levels::ScenesMap StoredScenes() {
    Levels::ScenesMap scenes;
    std::string why;
    std::vector<std::string> bad;
    // Uses the registry's own decoder and expects no bad entries, so a test that reads the map
    // back also checks that what was stored is well formed.
    EXPECT_TRUE(Levels::DecodeScenes(s.Store().GetString(kScenesKey), scenes, why, bad)) << why;
    EXPECT_TRUE(bad.empty());
    return scenes;
  }
  // IsOpen takes a build index, so the name is looked up in today's order first. A name that is
  // not in the build reads as closed.
  bool OpenNamed(const std::string& name) {
    for (size_t i = 0; i < kNewOrder.size(); ++i) {
      if (kNewOrder[i] == name) return Levels::Instance()->IsOpen(static_cast<int32_t>(i));
    }
    return false;
  }
  // The scene count given here hardly matters, as SetUp replaces the build list.
  FlowScene s{1};
};

class OldIndexMap : public NamedBuild, public ::testing::WithParamInterface<int> {};

// An index of the old map opens a level once the level before it is finished.
TEST_P(OldIndexMap, KeepsEveryFinishedAndOpenLevelAcrossTheInsertedOnes) {
  // With 4, the old indices 0 to 4 are open: Level1 to Level3 are finished, and Level4 is open but
  // not finished.
  const int openUpTo = GetParam();  // old index: every level before it finished
  IntBoolMap old;
  for (int i = 0; i <= 8; ++i) old[i] = i <= openUpTo;  // 8: past the old build, Level7 finished
  s.Store().SetIntBoolMap(kKey, old);
  s.Load(0);

  // Each old level has to keep two facts: open, from its own old index, and finished, from the
  // index after it. For 4, Level3 is finished, so the RedSwitch that now follows it must be open,
  // while Level5 after the unfinished Level4 stays closed.
  for (int n = 1; n <= 7; ++n) {
    const std::string level = "Level" + std::to_string(n);
    EXPECT_EQ(OpenNamed(level), old[n]) << level << " open";
    // Finished: the level after it in the build is open (the menu's finished marks read it so).
    const size_t at = static_cast<size_t>(std::find(kNewOrder.begin(), kNewOrder.end(), level) - kNewOrder.begin());
    // Level7 is last in the build and has no level after it to show that it is finished, so that
    // check is skipped.
    if (at + 1 < kNewOrder.size()) {
      EXPECT_EQ(OpenNamed(kNewOrder[at + 1]), old[n + 1]) << level << " finished";
    }
  }
  EXPECT_EQ(s.Store().GetIntBoolMap(kKey), old) << "the old key is kept as it was";
  EXPECT_TRUE(s.log->Contains("Levels: the progress under \"COMPLETED_LEVELS\" is carried over to \"COMPLETED_LEVELS_BY_SCENE\"; the old key is kept as it was"));
}

// From just the first level open, through the values around both inserted levels, to 8, where
// Level7 is finished too.
INSTANTIATE_TEST_SUITE_P(Progress, OldIndexMap, ::testing::Values(1, 3, 4, 5, 6, 8));

// An inserted level opens when the level before it was finished. Level3 was, so RedSwitch is open.
// Level5 is open in the old map, but index 6 is closed, so it was not finished and BluePlate stays
// closed.
TEST_F(NamedBuild, AnOldMapOfFourFinishedLevelsOpensTheRedSwitchButNotTheBluePlate) {
  s.Store().SetIntBoolMap(kKey, {{0, true}, {1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {6, false}, {7, false}});
  s.Load(0);
  EXPECT_EQ(StoredScenes(), (Levels::ScenesMap{{"Menu", true},
                                               {"Level1", true},
                                               {"Level2", true},
                                               {"Level3", true},
                                               {"RedSwitch", true},
                                               {"Level4", true},
                                               {"Level5", true},
                                               {"BluePlate", false},
                                               {"Level6", false},
                                               {"Level7", false}}));
}

TEST_F(NamedBuild, TheOldMapIsCarriedOverOnceTheBySceneProgressIsThere) {
  // Opens Level2 and Level3, which the by-scene text below leaves out, so the two sources can be
  // told apart.
  s.Store().SetIntBoolMap(kKey, {{0, true}, {1, true}, {2, true}, {3, true}});
  // RedSwitch is open here without Level2 or Level3, a state the old map could not produce.
  // Level99 belongs to no scene of this build.
  s.Store().SetString(kScenesKey, R"({"Menu":true,"Level1":true,"RedSwitch":true,"Level99":true})");
  s.Load(0);
  EXPECT_TRUE(OpenNamed("RedSwitch"));
  EXPECT_FALSE(OpenNamed("Level2")) << "the by-scene progress wins over the old map";
  EXPECT_FALSE(s.log->Contains("carried over"));
  EXPECT_TRUE(StoredScenes().at("Level99")) << "a scene of another build keeps its entry";
  Levels::Instance()->ClearAllLevelsData();
  EXPECT_TRUE(StoredScenes().at("Level99")) << "clearing this build's progress leaves it too";
}

struct CorruptCase {
  const char* name;
  // Planted under the by-scene key as it stands, so it may be of any type the store can hold.
  StoreValue value;
  std::string message;  // what the log says, after the key and the store's location
  bool readFromOldKey;   // nothing of the value is usable: the old map is carried over again
  // In build order, because the test collects the open names by walking that order.
  std::vector<std::string> open;
};

class CorruptProgress : public NamedBuild, public ::testing::WithParamInterface<CorruptCase> {};

// Plants a damaged value beside a good old map and two unrelated settings. Afterwards the log must
// name the fault, a copy must hold the value as it was, the progress must come from whatever is
// still usable, and the other keys must be unchanged.
TEST_P(CorruptProgress, IsToldKeptAsideAndLosesNothingElse) {
  const CorruptCase& c = GetParam();
  // Opens indices 0 to 2, so a case that falls back to this map ends with Menu, Level1 and Level2
  // open.
  s.Store().SetIntBoolMap(kKey, {{0, true}, {1, true}, {2, true}, {3, false}});
  s.Store().SetValue(kScenesKey, c.value);
  s.Store().SetInt("levelRestartCounter", 3);
  s.Store().SetBool("ratedUs", true);
  s.Load(0);

  // Added for the cases that fall back to the old map. The case that keeps some entries ends its
  // message differently and spells it out itself.
  const std::string readFromOld =
      "; the value is kept under \"COMPLETED_LEVELS_BY_SCENE.corrupt-1\" and the progress is read from \"COMPLETED_LEVELS\"";
  const std::string message = c.message + (c.readFromOldKey ? readFromOld : "");
  EXPECT_TRUE(s.log->Contains("Levels: \"COMPLETED_LEVELS_BY_SCENE\" in memory " + message)) << ::testing::PrintToString(s.log->Texts());
  // Compares the stored variant, type included, so a number turned into text would fail.
  EXPECT_EQ(s.Store().GetValue("COMPLETED_LEVELS_BY_SCENE.corrupt-1"), std::optional<StoreValue>(c.value))
      << "the value as it was is kept";
  std::vector<std::string> open;
  for (const std::string& name : kNewOrder) {
    if (OpenNamed(name)) open.push_back(name);
  }
  EXPECT_EQ(open, c.open);
  EXPECT_EQ(s.Store().GetInt("levelRestartCounter"), 3);
  EXPECT_TRUE(s.Store().GetBool("ratedUs"));
  EXPECT_EQ(s.Store().GetIntBoolMap(kKey), (IntBoolMap{{0, true}, {1, true}, {2, true}, {3, false}}));
}

// With no old map to fall back on, the result is the fresh progress, with Level1 open and Level2
// closed. The broken text is still kept under its own key.
TEST_F(NamedBuild, CorruptProgressWithoutAnOldMapStartsAfreshAndKeepsTheValue) {
  s.Store().SetString(kScenesKey, "oops");
  s.Load(0);
  EXPECT_TRUE(s.log->Contains("Levels: \"COMPLETED_LEVELS_BY_SCENE\" in memory is not JSON; the value is kept under "
                              "\"COMPLETED_LEVELS_BY_SCENE.corrupt-1\" and the progress starts afresh"));
  EXPECT_EQ(s.Store().GetString("COMPLETED_LEVELS_BY_SCENE.corrupt-1"), "oops");
  EXPECT_TRUE(OpenNamed("Level1"));
  EXPECT_FALSE(OpenNamed("Level2"));
}

// In the last case Level4 has a text where true or false belongs, so it alone is dropped and reads
// as closed. Level3 and RedSwitch stay open, and the old map is not consulted, or Level2 would be
// open too.
INSTANTIATE_TEST_SUITE_P(
    Values, CorruptProgress,
    ::testing::Values(
        CorruptCase{"NotJson",
                    StoreValue{std::string("{\"Level1\": tru")},
                    "is not JSON", true,
                    {"Menu", "Level1", "Level2"}},
        CorruptCase{"NotAnObject", StoreValue{std::string("[\"Level1\"]")}, "is not a JSON object", true,
                    {"Menu", "Level1", "Level2"}},
        CorruptCase{"AnotherType", StoreValue{int32_t{7}}, "holds a value of type int32, not the text of a JSON object",
                    true, {"Menu", "Level1", "Level2"}},
        CorruptCase{"AnEntryNotTrueOrFalse",
                    StoreValue{std::string(R"({"Menu":true,"Level1":true,"Level3":true,"Level4":"yes","RedSwitch":true})")},
                    "has entries that are not true or false (Level4); they are left out, the other entries are kept, and "
                    "the value as it was is kept under \"COMPLETED_LEVELS_BY_SCENE.corrupt-1\"",
                    false, {"Menu", "Level1", "Level3", "RedSwitch"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the menu's buttons ----

// Buttons on a grid: levels 1, 2, 9 (not in the map), 3, and a button without a level.
const std::string kMenuGrid = R"(,
  { "id": "menu", "name": "Menu", "components": [ { "type": "MenuManager", "levelsGrid": "#grid" } ] },
  { "id": "canvas", "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "id": "grid", "name": "Grid", "children": [
      { "id": "b1", "name": "B1", "components": [ { "type": "Button", "interactable": false }, { "type": "LevelButton", "levelId": 1 } ] },
      { "id": "b2", "name": "B2", "components": [ { "type": "Button", "interactable": true }, { "type": "LevelButton", "levelId": 2 } ] },
      { "id": "b9", "name": "B9", "components": [ { "type": "Button", "interactable": true }, { "type": "LevelButton", "levelId": 9 } ] },
      { "id": "b3", "name": "B3", "components": [ { "type": "Button", "interactable": false }, { "type": "LevelButton", "levelId": 3 } ] },
      { "id": "plain", "name": "Plain", "components": [ { "type": "Button", "interactable": false } ] }
    ] }
  ] })";

// Reads the buttons of the scene now loaded, by object name, so a test calls it again after each
// change or load.
std::map<std::string, bool> ButtonStates(FlowScene& s) {
  std::map<std::string, bool> out;
  for (const char* name : {"B1", "B2", "B9", "B3", "Plain"}) out[name] = s.world.Find(name)->GetComponent<Button>()->interactable;
  return out;
}

class MenuScene : public ::testing::Test {
 protected:
  void SetUp() override {
    MenuAndLevels(s, 4, kMenuGrid);
    // Level 2 is closed and level 3 open, an order that play would not give, so a button that
    // followed its neighbour's entry would stand out.
    s.SeedProgress({{0, true}, {1, true}, {2, false}, {3, true}});
    s.Load(0);
    s.Frames(1);
  }
  FlowScene s{4};
};

// Each level button starts in the scene with the opposite of the expected state, so no result can
// be left over from the scene text. Plain has no level and keeps its own setting.
TEST_F(MenuScene, EachLevelButtonFollowsTheMapAndAMissingLevelIsClosed) {
  EXPECT_EQ(ButtonStates(s),
            (std::map<std::string, bool>{{"B1", true}, {"B2", false}, {"B9", false}, {"B3", true}, {"Plain", false}}));
}

// No frame runs between the call and the check, so the buttons change within the call. B9 opens
// although the map has no entry 9, and none is added to the store.
TEST_F(MenuScene, UnlockAllLevelsOpensEveryLevelButtonAtOnce) {
  Levels::Instance()->UnlockAllLevels();
  EXPECT_EQ(ButtonStates(s),
            (std::map<std::string, bool>{{"B1", true}, {"B2", true}, {"B9", true}, {"B3", true}, {"Plain", false}}));
  EXPECT_EQ(Stored(s), (Map{{0, true}, {1, true}, {2, true}, {3, true}}));
}

// Clearing closes level 1 as well. Reloading the menu does not open it, because the registry from
// the first load is still alive and level 1 is opened when a registry is created, not when the
// menu is entered.
TEST_F(MenuScene, ClearAllLevelsDataClosesEveryLevelForTheRestOfTheRun) {
  Levels::Instance()->ClearAllLevelsData();
  const Map cleared{{0, true}, {1, false}, {2, false}, {3, false}};
  EXPECT_EQ(Stored(s), cleared);
  EXPECT_EQ(ButtonStates(s)["B1"], true) << "the buttons are not touched";

  s.Load(0);  // re-entering the menu in the same run
  s.Frames(1);
  EXPECT_EQ(ButtonStates(s),
            (std::map<std::string, bool>{{"B1", false}, {"B2", false}, {"B9", false}, {"B3", false}, {"Plain", false}}));
}

// Level 1 is open in the fresh map, but without a grid the manager does not reach the button,
// which keeps the closed state from the scene.
TEST(MenuManager, WithoutAGridSetsNoButtons) {
  FlowScene s(3);
  s.SetScene(0, LevelsObject() + R"(,
    { "id": "menu", "name": "Menu", "components": [ { "type": "MenuManager" } ] },
    { "id": "b1", "name": "B1", "components": [ { "type": "Button", "interactable": false }, { "type": "LevelButton", "levelId": 1 } ] })");
  s.Load(0);
  s.Frames(1);
  EXPECT_FALSE(s.world.Find("B1")->GetComponent<Button>()->interactable);
}

// ---- the menu's progress: marks, the next level, "N of M" ----

// A menu of the shipped LevelButton prefab on a paged grid of eight, for a build of the menu
// and twenty levels (three pages), with its Back and More buttons and the two labels.
std::string ProgressMenu() {
  std::string buttons;
  for (int level = 1; level <= 20; ++level) {
    // The comma goes in front of each entry but the first, since JSON allows none after the last.
    // The ids run from level1 to level20, which is how the tests find the buttons.
    buttons += std::string(level > 1 ? ",\n" : "") + R"({ "id": "level)" + std::to_string(level) +
               R"(", "prefab": "LevelButton", "params": { "level": )" + std::to_string(level) +
               R"(, "title": "Level", "position": [0, 0] } })";
  }
  // Starts with a comma, as the text is appended to the objects already in the menu scene. Twenty
  // buttons at eight per page make levels 1 to 8, 9 to 16 and 17 to 20.
  return R"(,
  { "id": "menu", "name": "Menu", "components": [ { "type": "MenuManager", "levelsGrid": "#grid", "progressLabel": "#count" } ] },
  { "id": "canvas", "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "id": "grid", "name": "Grid", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0.2], "anchorMax": [1, 0.8], "sizeDelta": [0, 0] },
        { "type": "PagedGrid", "previousButton": "#back", "nextButton": "#more", "pageLabel": "#page" } ],
      "children": [ )" + buttons + R"( ] },
    { "id": "back", "name": "Back", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 120] },
        { "type": "Button", "onClick": [ { "target": "#grid", "call": "PagedGrid.PreviousPage" } ] } ] },
    { "id": "more", "name": "More", "components": [
        { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [200, 120] },
        { "type": "Button", "onClick": [ { "target": "#grid", "call": "PagedGrid.NextPage" } ] } ] },
    { "id": "page", "name": "Page", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
    { "id": "count", "name": "Count", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] }
  ] })";
}

std::string ShippedPrefab(const std::string& name) {
  std::string whyNot;
  const auto bytes = ReadFileBytes(std::string(TILEFALL_SOURCE_DIR) + "/content/prefabs/" + name + ".json", whyNot);
  // Throwing ends the test with the reason, so that a missing file does not show up later as
  // confusing mark or page failures.
  if (!bytes) throw std::runtime_error("no shipped prefab " + name + ": " + whyNot);
  return *bytes;
}

// The stored map opens indices 0 .. openUpTo (none stored when 0).
struct ProgressCase {
  const char* name;
  int32_t openUpTo;
  int32_t finished;  // levels 1 .. finished carry the mark
  int32_t next;      // the highlighted level, 0 for none
  int32_t page;      // the page shown first, from 0
  const char* label;
};

class MenuProgress : public ::testing::TestWithParam<ProgressCase> {
 protected:
  void SetUp() override {
    MenuAndLevels(s, 21, ProgressMenu());
    // Has to be in place before the menu loads, because each level button in it is made from this
    // prefab.
    s.AddFile("prefabs/LevelButton.json", ShippedPrefab("LevelButton"));
    // At 0 nothing is seeded and the registry begins afresh. 21 is one past the last scene index,
    // 20, and records that level 20 is finished.
    if (GetParam().openUpTo > 0) {
      Map open;
      for (int32_t i = 0; i <= GetParam().openUpTo; ++i) open[i] = true;
      s.SeedProgress(open);
    }
    s.Load(0);
    s.Frames(2);
  }
  LevelButton& Button(int level) { return s.Get<LevelButton>("level" + std::to_string(level)); }
  PagedGrid& Grid() { return s.Get<PagedGrid>("grid"); }
  std::string TextOf(const char* id) { return s.Get<Text>(id).text; }
  // Taps the middle of the button's rectangle on screen, so the press goes through input and the
  // button's own click list instead of calling the grid directly.
  void TapButton(const char* id) {
    const Rect r = ui::ScreenRectOf(s.Get(id), s.input.ScreenSize());
    s.TapScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  }
  FlowScene s{21};
};

// A level is finished when the index after it is open, and the next level is the first open one
// that is not finished. With 0 to 11 open, levels 1 to 10 are finished and 11 is next. It is the
// eleventh button, so at eight per page it is on page 1, labelled "2 / 3".
TEST_P(MenuProgress, MarksTheFinishedLevelsHighlightsTheNextOnItsPageAndCountsThem) {
  const ProgressCase& c = GetParam();
  for (int level = 1; level <= 20; ++level) {
    LevelButton& button = Button(level);
    EXPECT_EQ(button.finishedMark->ActiveSelf(), level <= c.finished) << "level " << level;
    EXPECT_EQ(button.nextMark->ActiveSelf(), level == c.next) << "level " << level;
  }
  EXPECT_EQ(TextOf("count"), c.label);
  EXPECT_EQ(Grid().page, c.page);
  EXPECT_EQ(TextOf("page"), std::to_string(c.page + 1) + " / 3");
  if (c.next > 0) {
    EXPECT_TRUE(Button(c.next).GetObject().ActiveInHierarchy()) << "the next level's page is shown";
  }
}

// Opening everything up to 20 leaves level 20 unfinished, so it is highlighted on page 2. Once
// index 21 is open as well, no level is next and the grid stays on page 0.
INSTANTIATE_TEST_SUITE_P(
    Stores, MenuProgress,
    ::testing::Values(ProgressCase{"Fresh", 0, 0, 1, 0, "0 of 20"},
                      ProgressCase{"TenFinished", 11, 10, 11, 1, "10 of 20"},
                      // Everything opened by the menu's secret: the last level is open but not finished.
                      ProgressCase{"AllOpened", 20, 19, 20, 2, "19 of 20"},
                      ProgressCase{"AllFinished", 21, 20, 0, 0, "20 of 20"}),
    [](const auto& info) { return std::string(info.param.name); });

// From whatever page the menu opened on, the player pages back to the first and through all
// three with More and Back, and no page strands a button.
TEST_P(MenuProgress, MoreAndBackTurnThroughEveryPage) {
  // The grid may open on any of its three pages, and two steps back reach the first from the
  // furthest one. A press on Back while already on page 0 changes nothing.
  TapButton("back");
  TapButton("back");
  EXPECT_EQ(Grid().page, 0);
  for (int page = 1; page < 3; ++page) {
    TapButton("more");
    EXPECT_EQ(Grid().page, page);
  }
  TapButton("more");
  EXPECT_EQ(Grid().page, 2) << "no page after the last";
  // Level 20 is on the last page and level 16 is the last of the page before, so this pair fails
  // if the page is cut in the wrong place.
  EXPECT_TRUE(Button(20).GetObject().ActiveInHierarchy());
  EXPECT_FALSE(Button(16).GetObject().ActiveInHierarchy());
  TapButton("back");
  TapButton("back");
  EXPECT_EQ(Grid().page, 0);
  EXPECT_TRUE(Button(1).GetObject().ActiveInHierarchy());
  EXPECT_FALSE(Button(9).GetObject().ActiveInHierarchy());
}

// ---- analytics ----

struct TrackerCase {
  const char* name;
  // Begins with a comma, as it is appended after the Levels component on the same object.
  std::string tracker;  // the tracker component, or nothing
  int32_t serviceResult;
  // Events the service accepted. A refused one is not recorded, so it counts as 0.
  size_t recorded;
};

class CompletionEvent : public ::testing::TestWithParam<TrackerCase> {};

// Finishing level 1 must open index 2 whether the service takes the event, refuses it or no
// tracker exists. The event is checked after the progress, and only where one was recorded.
TEST_P(CompletionEvent, GoesThroughTheTrackerAndNeverHoldsUpTheProgress) {
  const TrackerCase& c = GetParam();
  FlowScene s(3);
  // Written out by hand because the tracker has to sit on the registry's object, where it survives
  // into the level, and LevelsObject can add fields but no second component.
  s.SetScene(0, R"({ "id": "levels", "name": "Levels", "components": [ { "type": "Levels" })" + c.tracker + " ] }, " +
                    kGameManager);
  s.SetScene(1, kGameManager);
  s.analytics->SetResult(c.serviceResult);
  s.Load(0);
  s.Load(1);
  s.Frames(1);
  GameManager::Instance()->FinishLevel();
  EXPECT_TRUE(Stored(s).at(2));
  ASSERT_EQ(s.analytics->Events().size(), c.recorded);
  // The cases without an event end here, as front() on an empty list would be undefined.
  if (c.recorded == 0) return;
  const auto& event = s.analytics->Events().front();
  EXPECT_EQ(event.name, "level_complete");
  // The whole number in the JSON arrives as a 64-bit integer and the text as a string, so both the
  // values and their types are compared.
  EXPECT_EQ(event.parameters, (AnalyticsParameters{{"chapter", std::string("one")}, {"stars", int64_t{3}}}));
}

const std::string kTracker =
    R"(, { "type": "AnalyticsEventTracker", "eventName": "level_complete", "parameters": { "chapter": "one", "stars": 3 } })";

INSTANTIATE_TEST_SUITE_P(Trackers, CompletionEvent,
                         ::testing::Values(TrackerCase{"Sent", kTracker, kAnalyticsOk, 1},
                                           TrackerCase{"Refused", kTracker, kAnalyticsNotInitialized, 0},
                                           TrackerCase{"NoTracker", "", kAnalyticsOk, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- loading ----

enum class LoadOp { FromMenu, Level, Next };

struct LoadCase {
  const char* name;
  int startScene;  // -1: nothing of the build is loaded
  LoadOp op;
  // LoadNextLevel takes no index, so the Next cases leave it at 0.
  int32_t index;       // for FromMenu and Level
  bool loaderSurvives;  // the loader (and its screen) is kept across loads
  bool shownWhileLoading;
  int endScene;
  // Read only if the screen still exists after the frames. For a loader destroyed with its scene
  // this value is not checked.
  bool shownAtEnd;  // when the screen still exists
};

class LevelLoading : public ::testing::TestWithParam<LoadCase> {};

// Builds the loader and its screen by hand in the start scene, asks for one load, and looks at the
// screen twice: right after the call and again once the load has had its frames.
TEST_P(LevelLoading, ShowsTheLoadingScreenOnlyFromTheMenu) {
  const LoadCase& c = GetParam();
  FlowScene s(3);
  if (c.startScene >= 0) s.Load(c.startScene);  // otherwise a scene that is not in the build
  Object& loaderObject = s.world.CreateObject("Loader");
  Object& screen = s.world.CreateObject("LoadingScreen", &loaderObject);
  // Hidden first, so a screen that is active after the call was shown by the loader.
  screen.SetActive(false);
  // The screen is the loader's child, so it is kept or destroyed together with it.
  loaderObject.SetSurvivesSceneLoad(c.loaderSurvives);
  auto& loader = loaderObject.AddComponent<LevelLoader>();
  loader.loadingScreen = &screen;
  // A handle gives null once its object is destroyed, so the test can ask about the screen after a
  // scene change, when the plain reference may no longer be used.
  const Handle<Object> held(&screen);
  s.Frames(1);

  switch (c.op) {
    case LoadOp::FromMenu: loader.LoadLevelFromMenu(c.index); break;
    case LoadOp::Level: loader.LoadLevel(c.index); break;
    case LoadOp::Next: loader.LoadNextLevel(); break;
  }
  // Checked before any frame runs, while the scene change is still to come.
  EXPECT_EQ(screen.ActiveSelf(), c.shownWhileLoading);
  s.Frames(4);
  EXPECT_EQ(s.scenes.ActiveSceneBuildIndex(), c.endScene);
  // The screen outlives the load if its loader is kept or if no scene change took place. FromMenu
  // goes from 0 to 2 with a loader that is not kept, so the screen is gone; an index of 7 leaves
  // scene 0 active and the screen with it.
  EXPECT_EQ(held.Get() != nullptr, c.loaderSurvives || c.endScene == c.startScene);
  if (Object* still = held.Get()) {
    EXPECT_EQ(still->ActiveSelf(), c.shownAtEnd);
  }
}

// Index 7 lies outside the build of three, so no load follows and the screen shown for it stays
// up. Next from scene 2 would be 3, which does not exist. From a scene outside the build, at -1,
// adding one would give 0, and the last case checks that the menu is not loaded for it.
INSTANTIATE_TEST_SUITE_P(
    Loads, LevelLoading,
    ::testing::Values(LoadCase{"FromMenu", 0, LoadOp::FromMenu, 2, false, true, 2, false},
                      LoadCase{"FromMenuKeptLoaderHidesItsScreen", 0, LoadOp::FromMenu, 2, true, true, 2, false},
                      LoadCase{"LevelByIndex", 1, LoadOp::Level, 2, true, false, 2, false},
                      LoadCase{"NextLevel", 1, LoadOp::Next, 0, true, false, 2, false},
                      LoadCase{"NextAfterTheLastLoadsNothing", 2, LoadOp::Next, 0, false, false, 2, false},
                      LoadCase{"OutsideTheBuildKeepsTheScreen", 0, LoadOp::FromMenu, 7, false, true, 0, true},
                      LoadCase{"NegativeIndex", 1, LoadOp::Level, -1, false, false, 1, false},
                      LoadCase{"NextOutsideTheBuildIsNotTheMenu", -1, LoadOp::Next, 0, false, false, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf
