// What stands on a tile (a switch, a plate, the checkpoint) is part of that tile: it shrinks away
// with it rather than float where the tile was, and grows back with it on an undo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "game/flow/level_markers.h"
#include "tests/content/level_play.h"

namespace tf::contenttest {
namespace {

class PropsOnTiles : public ShippedGame {
 protected:
  void Play(const std::string& script) {
    std::string error;
    ASSERT_TRUE(ScriptRunner(*world, 1.f / 60.f).Run(script, "props.txt", error)) << error;
  }
  static float HeightScale(const Object& o) { return o.GetTransform().LossyScale().y; }
};

TEST_F(PropsOnTiles, TheSwitchGoesWithItsTileWhenItShrinks) {
  LoadLevel(IndexOfLevel("Level4"));
  Object* disc = Find("#switch/Plate");
  ASSERT_NE(disc, nullptr);
  const float standing = HeightScale(*disc);
  // Onto the switch up the side path, an undo for the tile below it, and back down off it: the
  // switch's tile shrinks away.
  Play("wait 1\nswipe DownRight\nwait 0.45\nswipe DownRight\nwait 0.45\nswipe UpRight\nwait 0.45\n"
       "tap UndoButton\nwait 0.7\nswipe DownLeft\nwait 1.5\n");
  EXPECT_LT(HeightScale(*disc), standing * 0.05f) << "the disc floats where its tile was";
  // The undo brings the tile back, and the disc with it.
  Play("tap UndoButton\nwait 1\n");
  EXPECT_NEAR(HeightScale(*disc), standing, standing * 0.01f);
}

TEST_F(PropsOnTiles, TheCheckpointShowsNothingAndGoesWithItsTile) {
  LoadLevel(2);
  const std::vector<SaveLevelState*> checkpoints = world->FindObjectsOfType<SaveLevelState>();
  ASSERT_EQ(checkpoints.size(), 1u);
  Object& checkpoint = checkpoints.front()->GetObject();
  // Nothing reads the saved position back, so no flag promises a place to return to.
  std::vector<MeshRenderer*> meshes;
  checkpoint.GetComponentsInChildren<MeshRenderer>(meshes);
  EXPECT_TRUE(meshes.empty());
  ASSERT_NE(checkpoint.Parent(), nullptr);
  EXPECT_EQ(checkpoint.Parent()->Layer(), 10) << "it stands on a tile, as part of it";
  Play("wait 1\nlongswipe DownRight 2.2\nwait 0.3\nlongswipe DownLeft 0.8\nwait 1.5\n");
  EXPECT_TRUE(log->Contains("Save data on checkpoint: Checkpoint"));
  EXPECT_LT(HeightScale(checkpoint), 0.05f);
}

}  // namespace
}  // namespace tf::contenttest
