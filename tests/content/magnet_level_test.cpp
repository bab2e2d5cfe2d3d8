// The magnet levels played as a player would: an undo pressed while a steel block glides
// towards the magnet waits for the glide, which the block finishes on the plate; a block that
// waits for good before a crumbled tile still lets the level come to rest and say it is stranded.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/transform.h"
#include "game/rocks/rock_entity.h"
#include "game/solver/dead_end_notice.h"
#include "tests/content/level_play.h"

namespace tf::contenttest {
namespace {

class MagnetLevels : public ShippedGame {
 protected:
  void Play(const std::string& script) {
    std::string error;
    ASSERT_TRUE(ScriptRunner(*world, 1.f / 60.f).Run(script, "magnet.txt", error)) << error;
  }
};

TEST_F(MagnetLevels, AnUndoDuringThePullWaitsAndTheBlockArrives) {
  LoadLevel(IndexOfLevel("Level14"));
  const int points = UndoPoints();
  // Two pushes into the magnet's line, the magnet on, and an undo while the block glides.
  Play("wait 1\nswipe DownRight\nwait 0.45\nswipe DownRight\nwait 1.0\nswipe DownRight\nwait 1.0\n"
       "tap #magnet\nwait 0.4\ntap UndoButton\nwait 0.1\n");
  EXPECT_EQ(log->Count("Can not undo while the last step is still under way."), 1u);
  EXPECT_EQ(UndoPoints(), points) << "no point spent";
  Play("wait 2.5\n");
  const Vec3 block = Find("#steel")->GetTransform().Position();
  EXPECT_NEAR(block.x, 4.f, 1e-4f);
  EXPECT_NEAR(block.z, -1.f, 0.1f) << "on the plate by the magnet";
  EXPECT_TRUE(Find("#bridge_a")->GetTransform().LocalScale().y > 1.f) << "the plate grew the bridge";
}

TEST_F(MagnetLevels, ABlockWaitingForGoodStillLetsTheNoticeSpeak) {
  LoadLevel(IndexOfLevel("Level14"));
  // The block pushed into the column, the column crossed, and the magnet switched on while the
  // tile behind the player still crumbles: the block glides up to the gap and waits there.
  Play("wait 1\nswipe DownRight\nwait 0.45\nswipe DownRight\nwait 1.0\nswipe DownRight\nwait 1.0\n"
       "swipe UpRight\nwait 0.45\nswipe DownRight\nwait 0.2\ntap #magnet\nwait 3\n");
  EXPECT_TRUE(Find("#steel")->GetComponent<RockEntity>()->IsSliding()) << "the block waits below the gap";
  const auto* notice = world->FindObjectOfType<DeadEndNotice>();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->Showing()) << "stranded without a word";
}

}  // namespace
}  // namespace tf::contenttest
