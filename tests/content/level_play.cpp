/*
 * Drives the game headless for the content tests. Free functions read the build list, and the
 * ShippedGame methods build a World, step it at a fixed rate and feed it touches or scripts. SetUp
 * must install the content root, project, store and analytics before StartGame creates the world
 * that the other methods work on. Input only takes effect as frames are stepped, so each action
 * plays a few frames before its result is read.
 */
#include "tests/content/level_play.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/camera.h"
#include "game/flow/levels.h"
#include "game/flow/process_state.h"
#include "game/flow/game_manager.h"
#include "tests/support/shipped_project.h"
#include "tests/support/stored_progress.h"

namespace tf::contenttest {

namespace {
// Seconds of game time per frame: RunFrames(60) plays one second, however long the machine takes.
constexpr float kStep = 1.f / 60.f;
}

std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> BuildFiles() {
  std::vector<std::string> files;
  const auto text = ReadText(ContentDir() + "/build.json");
  if (!text) return files;
  // Exceptions are off, so malformed JSON yields a discarded value that fails is_object() and
  // gives an empty list.
  const auto build = nlohmann::json::parse(*text, nullptr, false);
  if (!build.is_object() || !build.contains("scenes")) return files;
  for (const auto& scene : build["scenes"]) files.push_back(scene.get<std::string>());
  return files;
}

std::vector<BuildLevel> LevelsInBuild() {
  std::vector<BuildLevel> levels;
  const auto text = ReadText(ContentDir() + "/build.json");
  if (!text) return levels;
  const auto build = nlohmann::json::parse(*text, nullptr, false);
  if (!build.is_object() || !build.contains("scenes")) return levels;
  const auto& scenes = build["scenes"];
  // Starts at 1 because entry 0 is the menu. The position is the build index: a path ending in
  // Level3.json at position 3 becomes {3, "Level3"}.
  for (size_t i = 1; i < scenes.size(); ++i) {
    levels.push_back({static_cast<int>(i), std::filesystem::path(scenes[i].get<std::string>()).stem().string()});
  }
  return levels;
}

int IndexOfLevel(const std::string& stem) {
  for (const BuildLevel& level : LevelsInBuild()) {
    if (level.stem == stem) return level.index;
  }
  // This failure does not stop the test, which goes on with 0, the menu's index.
  ADD_FAILURE() << stem << " is not in the build";
  return 0;
}

void ShippedGame::SetUp() {
  _previousRoot = ContentRoot();
  SetContentRoot(ContentDir());
  ContentErrors errors;
  ASSERT_TRUE(LoadProjectFromContent(errors)) << (errors.Empty() ? "" : errors.Lines().front());
  Store::SetCurrent(std::make_unique<MemoryStore>());
  AnalyticsService::SetCurrent(std::make_unique<RecordingAnalyticsService>());
}

void ShippedGame::TearDown() {
  // The world goes first, so it is destroyed while the store and analytics service are still set.
  world.reset();
  Store::SetCurrent(nullptr);
  AnalyticsService::SetCurrent(nullptr);
  tf::test::ApplyShippedProject();
  SetContentRoot(_previousRoot);
}

World& ShippedGame::StartGame() {
  // What a fresh process starts with; a world of an earlier run leaves these behind.
  ResetProcessState();
  world = std::make_unique<World>();
  // EXPECT, since gtest's fatal ASSERT needs a function returning void.
  EXPECT_TRUE(world->GetModule<SceneManager>().LoadNow(0));
  RunFrames(3);
  return *world;
}

void ShippedGame::RunFrames(int count) {
  for (int i = 0; i < count && !world->QuitRequested(); ++i) world->Step(kStep);
}

bool ShippedGame::WaitForScene(int index, double seconds) {
  auto& scenes = world->GetModule<SceneManager>();
  // Counts game time: 3 seconds is about 180 steps. Checking before stepping means a scene already
  // active costs no frame.
  for (double t = 0; t < seconds; t += kStep) {
    if (scenes.ActiveSceneBuildIndex() == index && !scenes.IsLoading()) return true;
    world->Step(kStep);
  }
  return scenes.ActiveSceneBuildIndex() == index;
}

Object* ShippedGame::Find(const std::string& ref) const {
  // "#level3" is looked up among the scene ids, "NextButton" by the world's own search.
  if (!ref.empty() && ref[0] == '#') return world->GetModule<SceneIds>().Find(ref);
  return world->Find(ref);
}

void ShippedGame::Tap(const std::string& ref) {
  Object* target = Find(ref);
  ASSERT_NE(target, nullptr) << ref;
  Input& input = world->GetModule<Input>();
  const Vec2 at = ui::ScreenRectOf(*target, input.ScreenSize()).Center();
  // Press and release are fed in separate frames, so the game steps once with the finger down.
  input.FeedTouch(0, TouchPhase::Began, at);
  RunFrames(1);
  input.FeedTouch(0, TouchPhase::Ended, at);
  RunFrames(2);
}

void ShippedGame::TapWorld(Vec3 point) {
  Camera* camera = Camera::Main(*world);
  ASSERT_NE(camera, nullptr);
  const Vec3 screen = camera->WorldToScreenPoint(point);
  Input& input = world->GetModule<Input>();
  input.FeedTouch(0, TouchPhase::Began, {screen.x, screen.y});
  RunFrames(1);
  input.FeedTouch(0, TouchPhase::Ended, {screen.x, screen.y});
  RunFrames(2);
}

void ShippedGame::LoadLevel(int index) {
  StartGame();
  // Bypasses the menu's buttons, so a level can be loaded without stored progress opening it.
  ASSERT_TRUE(world->GetModule<SceneManager>().LoadNow(index));
  RunFrames(2);
}

void ShippedGame::RunScript(const std::string& path) {
  const auto text = ReadText(path);
  ASSERT_TRUE(text) << "cannot read " << path;
  std::string error;
  ASSERT_TRUE(ScriptRunner(*world, kStep).Run(*text, path, error)) << error;
}

void ShippedGame::EnterLevelFromMenu(int index) {
  // A failed ASSERT leaves only this method; the calling test carries on.
  ASSERT_EQ(world->GetModule<SceneManager>().ActiveSceneBuildIndex(), 0);
  const std::string button = "#level" + std::to_string(index);
  ASSERT_NE(ButtonOf(button), nullptr) << "the menu has no button " << button;
  // A button on a later page of the menu: turn the pages as a player would.
  for (int page = 0; page < 8 && !ButtonOf(button)->GetObject().ActiveInHierarchy(); ++page) Tap("#pageNext");
  ASSERT_TRUE(ButtonOf(button)->IsInteractable()) << "level " << index << " is not open in the menu";
  Tap(button);
  ASSERT_TRUE(WaitForScene(index)) << "the menu's button did not load level " << index;
}

Button* ShippedGame::ButtonOf(const std::string& ref) const {
  Object* o = Find(ref);
  return o ? o->GetComponent<Button>() : nullptr;
}

std::string ShippedGame::TextOf(const std::string& ref) const {
  Object* o = Find(ref);
  Text* text = o ? o->GetComponent<Text>() : nullptr;
  // The marker puts the missing ref into a failed comparison; std::stoi on it throws.
  return text ? text->text : std::string("<no text at ") + ref + ">";
}

int ShippedGame::UndoPoints() const {
  auto asset = world->GetModule<AssetLibrary>().Find("UndoPoints");
  auto* points = dynamic_cast<UndoMoveData*>(asset.get());
  // The cast gives null for a missing asset or one of another type; -1000 keeps that distinct from
  // 0 points left.
  return points ? points->UndoPoints : -1000;
}

bool ShippedGame::LevelFinished() const {
  GameManager* gm = GameManager::Instance();
  return gm && gm->levelFinished;
}

IntBoolMap ShippedGame::StoredProgress() const { return testsupport::StoredOpenByIndex(BuildFiles()); }

std::vector<std::string> ShippedGame::ContentComplaints() {
  std::vector<std::string> found;
  for (const auto& line : log->Lines()) {
    // rfind with position 0 matches only at the start of the line, so "Tween" further in does not
    // count.
    const bool broken = line.level == LogLevel::Error || line.text.rfind("Exception at", 0) == 0 ||
                        line.text.rfind("Tween", 0) == 0;
    if (broken) found.push_back(line.text);
  }
  return found;
}

}  // namespace tf::contenttest
