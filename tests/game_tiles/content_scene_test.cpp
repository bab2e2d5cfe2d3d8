// A level written as content: tiles, the player and an undo button that raises the undo event
// and then, once a step was taken back, the event on which the counter spends one undo point.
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
#include "engine/ui/rect_transform.h"
#include "game/flow/process_state.h"
#include "game/input/swipes.h"
#include "game/tiles/single_tile.h"
#include "game/undo/undo_move_data.h"
#include "tests/support/scene_driver.h"
#include "tests/support/shipped_project.h"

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
    tf::test::ApplyShippedProject();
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
  // One press of the undo button through the real pointer routing, and a second for it to act.
  std::vector<std::string> TapUndo() {
    ScopedLogCapture log;
    TapScreen(ui::ScreenRectOf(Find("Undo Button"), input.ScreenSize()).Center());
    Frames(60);
    return log->Texts();
  }
  int Points() {
    auto* points = dynamic_cast<UndoMoveData*>(world.GetModule<AssetLibrary>().Find("UndoPoints").get());
    return points ? points->UndoPoints : -1;
  }
  float X(const char* name) { return Find(name).GetTransform().Position().x; }

  SceneFolder folder;
};

// One press, one log line; a point only for a step taken back.
TEST_F(ContentLevel, EveryPressWritesOneLineAndOnlyAnUndoSpendsAPoint) {
  Load("undo_button.json");  // two points
  EXPECT_EQ(TapUndo(), std::vector<std::string>{"Nothing to undo."});
  EXPECT_EQ(Points(), 2);
  SwipeRight();
  ASSERT_FLOAT_EQ(ScaleOf("tile0"), SingleTile::kGoneScale);
  EXPECT_EQ(TapUndo(), std::vector<std::string>{"Player has 1 undo points left."});
  EXPECT_FLOAT_EQ(ScaleOf("tile0"), SingleTile::kFullScale);
  EXPECT_EQ(TapUndo(), std::vector<std::string>{"Nothing to undo."});
  SwipeRight();
  EXPECT_EQ(TapUndo(), std::vector<std::string>{"Player has 0 undo points left."});
  EXPECT_FLOAT_EQ(ScaleOf("tile1"), SingleTile::kFullScale);
  Swipe(GestureDirection::UpLeft);
  Frames(89);
  EXPECT_EQ(TapUndo(), std::vector<std::string>{"Player has 0 undo points left. Can't use undo"});
  EXPECT_FLOAT_EQ(ScaleOf("tile2"), SingleTile::kGoneScale);
  EXPECT_EQ(Points(), 0);
}

// The undo of a push: the rock goes back onto its tile and the pusher, which stands there, steps
// back onto the tile it came from, which the same undo grows back.
TEST_F(ContentLevel, UndoButtonTakesBackAPushAndStepsThePusherBack) {
  Load("push_undo.json");
  SwipeRight();
  ASSERT_FLOAT_EQ(X("rock"), 2.f);
  EXPECT_EQ(TapUndo(), std::vector<std::string>{"Player has 1 undo points left."});
  EXPECT_FLOAT_EQ(X("rock"), 1.f);
  EXPECT_NEAR(X("Player"), 0.f, 1e-4f);
  EXPECT_EQ(Find("Player").Parent(), &Find("tile0"));
  EXPECT_FLOAT_EQ(ScaleOf("tile0"), SingleTile::kFullScale);
  EXPECT_EQ(Find("tile0").Layer(), SingleTile::kLockedTileLayer) << "the player stands on it again";
  EXPECT_FLOAT_EQ(ScaleOf("tile1"), SingleTile::kFullScale) << "the rock's tile stays under it";
  EXPECT_EQ(Find("tile1").Layer(), SingleTile::kTileLayer);
  EXPECT_EQ(Find("tile2").Layer(), SingleTile::kTileLayer);
  // The same push once more.
  SwipeRight();
  EXPECT_FLOAT_EQ(X("rock"), 2.f);
  EXPECT_NEAR(X("Player"), 1.f, 1e-4f);
  Frames(60);
  EXPECT_FLOAT_EQ(ScaleOf("tile0"), SingleTile::kGoneScale);
}

// The headless runner raises the undo event by name: the step is taken back; spending points is
// the button's business.
TEST_F(ContentLevel, RunnerRaisesTheUndoEventByName) {
  Load("push_undo.json");
  ScriptRunner runner(world);
  std::string error;
  ASSERT_TRUE(runner.Run("swipe DownRight\nwait 1.5\n", "push.txt", error)) << error;
  ASSERT_FLOAT_EQ(X("rock"), 2.f);
  ASSERT_TRUE(runner.Run("raise UndoEvent\nwait 1.5\n", "undo.txt", error)) << error;
  EXPECT_FLOAT_EQ(X("rock"), 1.f);
  EXPECT_NEAR(X("Player"), 0.f, 1e-4f);
  EXPECT_EQ(Points(), 2);
}

}  // namespace
}  // namespace tf
