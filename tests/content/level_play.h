#pragma once
// The shipped game played headless as a player would: the real content folder, the scene
// manager's build list, an in-memory progress store, taps on the user interface fed through the
// real pointer routing, and swipe scripts through the real gesture recognizers.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/content_path.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/project.h"
#include "engine/data/scene_ids.h"
#include "engine/data/scene_manager.h"
#include "engine/data/script.h"
#include "engine/input/input.h"
#include "engine/store/memory_store.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/actors/player_movement.h"
#include "game/flow/game_manager.h"
#include "game/input/swipes.h"
#include "game/services/analytics_service.h"
#include "game/undo/undo_move_data.h"

namespace tf::contenttest {

inline std::string SourceDir() { return TILEFALL_SOURCE_DIR; }
inline std::string ContentDir() { return SourceDir() + "/content"; }

// A level of the build: its build index and the stem of its scene file ("Level3").
struct BuildLevel {
  int index = 0;
  std::string stem;
};
inline void PrintTo(const BuildLevel& level, std::ostream* os) { *os << level.stem << " (build index " << level.index << ")"; }

// Every scene of content/build.json after the menu.
std::vector<BuildLevel> LevelsInBuild();
// The build index of the level with this scene stem (a test failure and 0 when there is none).
int IndexOfLevel(const std::string& stem);
// The scene files of content/build.json, the menu first.
std::vector<std::string> BuildFiles();

std::optional<std::string> ReadText(const std::string& path);

// Process-wide state that the game keeps across scene loads (and so across worlds in one test
// program) starts as it does when the game starts.
class ShippedGame : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new run of the game on the current store: the menu loaded, its first frames played.
  World& StartGame();
  // One tap on a user-interface object, through the pointer routing.
  void Tap(const std::string& ref);
  // One tap where the main camera shows this world point, through the gesture recognizers.
  void TapWorld(Vec3 point);
  // A level loaded directly, as the front end's demo does; its first frames played.
  void LoadLevel(int index);
  // Plays frames until the scene with this build index is active; false after `seconds`.
  bool WaitForScene(int index, double seconds = 3.0);
  void RunFrames(int count);
  // Plays a script against the running world; fails the test with the script's message.
  void RunScript(const std::string& path);
  // From the menu into the level with this build index, by its button.
  void EnterLevelFromMenu(int index);

  Object* Find(const std::string& ref) const;
  Button* ButtonOf(const std::string& ref) const;
  std::string TextOf(const std::string& ref) const;
  int UndoPoints() const;
  bool LevelFinished() const;
  IntBoolMap StoredProgress() const;
  // Log lines at the error level, and information lines that report broken content.
  std::vector<std::string> ContentComplaints();

  std::unique_ptr<World> world;
  ScopedLogCapture log;

 private:
  std::string _previousRoot;
};

}  // namespace tf::contenttest
