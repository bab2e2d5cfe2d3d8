// A level written as content from the shipped prefabs: tiles, the player and an undo button whose undo event is answered
// first by a listener that spends one undo point, then by the undo listeners of the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/asset_library.h"
#include "engine/data/content_source.h"
#include "engine/data/scene_manager.h"
#include "engine/data/script.h"
#include "engine/ui/button.h"
#include "engine/data/project.h"
#include "engine/input/gesture_system.h"
#include "game/flow/process_state.h"
#include "game/input/swipes.h"
#include "game/tiles/single_tile.h"
#include "tests/support/scene_driver.h"

namespace tf {
namespace {

// Serves the files under tests/game_tiles/scenes/ (the scenes and their undo assets) as content,
// and the shipped content for the rest (the prefabs, the animators).
class SceneFolder : public ContentSource {
 public:
  std::optional<std::string> Read(const std::string& path, std::string& whyNot) override {
    if (auto own = ReadFileBytes(std::string(TILEFALL_SOURCE_DIR) + "/tests/game_tiles/scenes/" + path, whyNot)) return own;
    return ReadFileBytes(std::string(TILEFALL_SOURCE_DIR) + "/content/" + path, whyNot);
  }
};

class ContentLevel : public ::testing::Test, public testsupport::SceneDriver {
 protected:
  void Load(const char* file) {
    ApplyProject(ProjectSettings::Defaults());
    ResetProcessState();
    world.GetModule<GestureSystem>();
    auto& scenes = world.GetModule<SceneManager>();
    scenes.SetContentSource(&folder);
    std::string whyNot;
    auto bytes = folder.Read(file, whyNot);
    ASSERT_TRUE(bytes) << whyNot;
    ASSERT_TRUE(scenes.LoadTextNow(*bytes, file)) << scenes.LastErrors().Size();
    world.CreateObject("Swipes").AddComponent<Swipes>();
    world.Step();
  }
  Object& Find(const char* name) { return *world.Find(name); }
  float ScaleOf(const char* tile) { return Find(tile).GetTransform().LocalScale().y; }
  // One step down-right, and the frames for it to be walked.
  void SwipeRight() {
    Swipe(GestureDirection::DownRight);
    Frames(89);
  }
  std::vector<std::string> ClickUndo() {
    ScopedLogCapture log;
    EXPECT_TRUE(Find("Undo Button").GetComponent<Button>()->Click());
    for (int i = 0; i < 60; ++i) world.Step();
    return log->Texts();
  }

  SceneFolder folder;
};

TEST_F(ContentLevel, UndoPointsAreSpentFirstAndRunOut) {
  Load("undo_button.json");
  SwipeRight();
  ASSERT_FLOAT_EQ(ScaleOf("tile0"), SingleTile::kGoneScale);
  const std::string refused = "Can not perform undo action. Possibility check has failed.";
  // Two points: the first undo spends one and grows the tile back.
  EXPECT_EQ(ClickUndo(), std::vector<std::string>{"Player has 1 undo points left."});
  EXPECT_FLOAT_EQ(ScaleOf("tile0"), SingleTile::kFullScale);
  // The last point is spent before the undo listeners test what is left.
  EXPECT_EQ(ClickUndo(), (std::vector<std::string>{"Player has 0 undo points left.", refused, refused, refused}));
  EXPECT_EQ(ClickUndo(),
            (std::vector<std::string>{"Player has 0 undo points left. Can't use undo", refused, refused, refused}));
}

TEST_F(ContentLevel, UndoButtonTakesBackAPushAndTheTileLeft) {
  Load("push_undo.json");
  SwipeRight();
  ASSERT_FLOAT_EQ(Find("rock").GetTransform().Position().x, 2.f);
  EXPECT_EQ(ClickUndo(), std::vector<std::string>{"Player has 1 undo points left."});
  EXPECT_FLOAT_EQ(Find("rock").GetTransform().Position().x, 1.f);
  EXPECT_FLOAT_EQ(ScaleOf("tile0"), SingleTile::kFullScale);
}

// The headless runner plays the same level: a swipe, then the undo event raised by name.
TEST_F(ContentLevel, RunnerRaisesTheUndoEventByName) {
  Load("push_undo.json");
  ScriptRunner runner(world);
  std::string error;
  ASSERT_TRUE(runner.Run("swipe DownRight\nwait 1.5\n", "push.txt", error)) << error;
  ASSERT_FLOAT_EQ(Find("rock").GetTransform().Position().x, 2.f);
  ScopedLogCapture log;
  ASSERT_TRUE(runner.Run("raise UndoEvent\nwait 1.5\n", "undo.txt", error)) << error;
  EXPECT_EQ(log->Texts(), std::vector<std::string>{"Player has 1 undo points left."});
  EXPECT_FLOAT_EQ(Find("rock").GetTransform().Position().x, 1.f);
}

}  // namespace
}  // namespace tf
