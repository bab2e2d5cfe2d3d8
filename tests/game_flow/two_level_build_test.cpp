// The suite's own two-level content build (tests/game_flow/content), played headless from the
// menu by a script through the real content loader, scene manager, pointer routing and gesture
// recognizers.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "engine/core/content_path.h"
#include "engine/data/project.h"
#include "engine/data/script.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_manager.h"
#include "game/flow/levels.h"
#include "game/flow/process_state.h"
#include "tests/game_flow/flow_scene.h"
#include "tests/support/shipped_project.h"

namespace tf {
namespace {

std::string SuiteDir() { return std::string(TILEFALL_SOURCE_DIR) + "/tests/game_flow"; }

// "flow-tap OBJECT": a finger down and up on the middle of a user-interface object.
void FlowTap(ScriptContext& ctx, const ScriptArgs& args) {
  if (args.size() != 1) return ctx.Fail("usage: flow-tap OBJECT");
  Object* target = ctx.FindObject(args[0]);
  if (!target) return ctx.Fail(fmt::format("no object '{}'", args[0]));
  Input& input = ctx.GetWorld().GetModule<Input>();
  const Vec2 at = ui::ScreenRectOf(*target, input.ScreenSize()).Center();
  input.FeedTouch(0, TouchPhase::Began, at);
  input.FeedTouch(0, TouchPhase::Ended, at);
  ctx.RunFrames(2);
}

// "flow-finished yes|no": the script stops unless the level's finished flag reads so.
void FlowFinished(ScriptContext& ctx, const ScriptArgs& args) {
  const auto wanted = args.size() == 1 ? ScriptBool(args[0] == "yes" ? "true" : args[0] == "no" ? "false" : "") : std::nullopt;
  if (!wanted) return ctx.Fail("usage: flow-finished yes|no");
  GameManager* gm = GameManager::Instance();
  if (!gm) return ctx.Fail("no game manager");
  if (gm->levelFinished != *wanted) ctx.Fail(fmt::format("levelFinished is {}", gm->levelFinished));
}

// "flow-scene N": the script stops unless build index N is the active scene.
void FlowScene(ScriptContext& ctx, const ScriptArgs& args) {
  const auto wanted = args.size() == 1 ? ScriptInt(args[0]) : std::nullopt;
  if (!wanted) return ctx.Fail("usage: flow-scene INDEX");
  const int active = ctx.GetWorld().GetModule<SceneManager>().ActiveSceneBuildIndex();
  if (active != *wanted) ctx.Fail(fmt::format("the active scene is {}", active));
}

class TwoLevelBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    _root = ContentRoot();
    SetContentRoot(SuiteDir() + "/content");
    ContentErrors errors;
    ASSERT_TRUE(LoadProjectFromContent(errors));
    Store::SetCurrent(std::make_unique<MemoryStore>());
    auto service = std::make_unique<RecordingAnalyticsService>();
    analytics = service.get();
    AnalyticsService::SetCurrent(std::move(service));
    ResetProcessState();
    ScriptCommands::Register("flow-tap", FlowTap);
    ScriptCommands::Register("flow-finished", FlowFinished);
    ScriptCommands::Register("flow-scene", FlowScene);
  }
  void TearDown() override {
    Store::SetCurrent(nullptr);
    AnalyticsService::SetCurrent(nullptr);
    SetContentRoot(_root);
    tf::test::ApplyShippedProject();
  }

  RecordingAnalyticsService* analytics = nullptr;
  ScopedLogCapture log;

 private:
  std::string _root;
};

TEST_F(TwoLevelBuild, PlaysFromTheMenuThroughBothLevels) {
  World world;
  auto& scenes = world.GetModule<SceneManager>();
  ASSERT_TRUE(scenes.LoadNow(0));
  const std::string file = SuiteDir() + "/run/two_levels.script";
  std::string whyNot, error;
  const auto script = ReadFileBytes(file, whyNot);
  ASSERT_TRUE(script) << whyNot;
  ASSERT_TRUE(ScriptRunner(world).Run(*script, file, error)) << error;

  EXPECT_TRUE(world.QuitRequested());
  EXPECT_EQ(scenes.ActiveSceneBuildIndex(), 2) << "after the last level, the next-level control loads nothing";
  // Stored by scene; the last level finished is its "finished" entry.
  EXPECT_EQ(Store::Current().GetString("COMPLETED_LEVELS_BY_SCENE"), R"({"Level1":true,"Level2":true,"Level2.finished":true,"Menu":true})");
  EXPECT_EQ(log->Count("finishing level"), 2u);
  EXPECT_EQ(log->Count("Save data on checkpoint: Checkpoint"), 1u);
  const Vec3 saved = Store::Current().GetVec3("player:position");
  EXPECT_GT(saved.x, 0.4f) << "saved as the player walked into the checkpoint of level 1";
  EXPECT_LT(saved.x, 1.01f);
  ASSERT_EQ(analytics->Events().size(), 2u);
  EXPECT_EQ(analytics->Events()[0].name, "level_complete");
  EXPECT_EQ(analytics->Events()[1].parameters, (AnalyticsParameters{{"build", std::string("flow")}}));
  ASSERT_NE(Levels::Instance(), nullptr);
  EXPECT_EQ(Levels::Instance()->currentLevelName, "Level2");
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_TRUE(GameManager::Instance()->levelFinished);

  // Level 2: the blocked player only turned; the imitator walked into the goal.
  Object* player = world.Find("Player");
  Object* imitator = world.Find("Imitator");
  ASSERT_NE(player, nullptr);
  ASSERT_NE(imitator, nullptr);
  EXPECT_NEAR(player->GetTransform().Position().x, 0.f, 1e-3f);
  EXPECT_NEAR(imitator->GetTransform().Position().x, 1.f, 1e-3f);
}

}  // namespace
}  // namespace tf
