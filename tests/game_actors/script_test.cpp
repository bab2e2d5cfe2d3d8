// The shipped player prefab on a small scene file, moved by swipe scripts through the real
// content loader, touch input and gesture recognizers.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/content_path.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/content_source.h"
#include "engine/data/project.h"
#include "engine/data/scene_ids.h"
#include "engine/data/scene_loader.h"
#include "engine/data/script.h"
#include "game/actors/player_movement.h"
#include "game/flow/process_state.h"
#include "game/input/swipes.h"
#include "tests/support/shipped_project.h"

namespace tf {
namespace {

// A script and the resting position it should lead to. Height is not compared.
struct ScriptCase {
  const char* name;
  const char* script;
  float x, z;  // where the player ends
};

class SwipeScripts : public ::testing::TestWithParam<ScriptCase> {
 protected:
  // The old content root is saved before anything can fail, because TearDown restores it even
  // after a fatal failure here. Such a failure also skips the test body, so the tests can rely on
  // a loaded scene.
  void SetUp() override {
    _previousRoot = ContentRoot();
    SetContentRoot(std::string(TILEFALL_SOURCE_DIR) + "/content");
    tf::test::ApplyShippedProject();
    ResetProcessState();
    const std::string file = std::string(TILEFALL_SOURCE_DIR) + "/tests/game_actors/scenes/row.json";
    std::string whyNot;
    const auto bytes = ReadFileBytes(file, whyNot);
    ASSERT_TRUE(bytes) << whyNot;
    ContentErrors errors;
    // A failed load shows the first collected content error, which is the quickest hint when the
    // scene or prefab no longer parses.
    ASSERT_TRUE(LoadSceneAdditive(world, *bytes, "row.json", DiskContentSource(), errors))
        << (errors.Empty() ? "" : errors.Lines().front());
  }
  void TearDown() override { SetContentRoot(_previousRoot); }

  // Declared before world and therefore destroyed after it, so messages logged while the world is
  // torn down are still captured.
  ScopedLogCapture log;
  World world;

 private:
  std::string _previousRoot;
};

// Run steps the world itself and returns when the script ends. Each script therefore finishes with
// a wait long enough for the last move, and the final check confirms that the position was not
// read in the middle of a walk.
TEST_P(SwipeScripts, MoveThePlayer) {
  std::string error;
  ASSERT_TRUE(ScriptRunner(world).Run(GetParam().script, "moves.script", error)) << error;
  Object* player = world.GetModule<SceneIds>().Find("#player");
  ASSERT_NE(player, nullptr);
  const Vec3 at = player->GetTransform().Position();
  EXPECT_NEAR(at.x, GetParam().x, 0.01f);
  EXPECT_NEAR(at.z, GetParam().z, 0.01f);
  EXPECT_FALSE(player->GetComponent<PlayerMovement>()->currentlyWalking);
}

// DownRight moves along +x and DownLeft along -z, so TwoAxes ends at (1, -1). A long swipe goes on
// from tile to tile while held: 2.5 s reaches x = 4, whereas lifting after 0.7 s still completes
// the tile under way and ends at 2. The names become part of the test names, so they must be
// unique and contain only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SwipeScripts,
    ::testing::Values(ScriptCase{"OneTile", "frames 2\nswipe DownRight\nwait 1", 1.f, 0.f},
                      ScriptCase{"TwoAxes", "frames 2\nswipe DownRight\nwait 1\nswipe DownLeft\nwait 1", 1.f, -1.f},
                      ScriptCase{"NoTileThere", "frames 2\nswipe UpRight\nwait 1", 0.f, 0.f},
                      ScriptCase{"StraightMovesNothing", "frames 2\nswipe Right\nwait 1", 0.f, 0.f},
                      ScriptCase{"LongSwipeWalksTheRow", "frames 2\nlongswipe DownRight 2.5\nwait 0.5", 4.f, 0.f},
                      ScriptCase{"LiftEarlyStopsAtTheNextTile", "frames 2\nlongswipe DownRight 0.7\nwait 1", 2.f, 0.f},
                      // Kept, not lost: a swipe in the run's very first frame, and one during a move.
                      ScriptCase{"SwipeInTheFirstFrame", "swipe DownRight\nwait 1", 1.f, 0.f},
                      ScriptCase{"SecondSwipeDuringAMove", "frames 2\nswipe DownRight\nswipe DownLeft\nwait 1.5", 1.f, -1.f}),
    [](const auto& info) { return std::string(info.param.name); });

// Shares the fixture but is not parameterised, so GetParam must not be called here. The inputs
// cover an unknown direction, a missing one, a negative duration and one that is not a number.
TEST_F(SwipeScripts, BadSwipeLinesAreReported) {
  for (const char* bad : {"swipe Sideways", "swipe", "longswipe UpRight -1", "longswipe UpRight soon"}) {
    std::string error;
    EXPECT_FALSE(ScriptRunner(world).Run(bad, "bad.script", error)) << bad;
    EXPECT_NE(error.find("bad.script:1"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tf
