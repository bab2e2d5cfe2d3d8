// The moment a level is finished, on a small level of the shipped prefabs with the shipped level
// kit, played through a real finger: the goal lights, the scene stays bright, the panel sums the
// level up ("Level 2 of 3", the undo points spent), and after the build's last level the
// end-of-game panel comes in instead and leads back to the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/presentation/goal_light.h"
#include "tests/support/level_fixture.h"

namespace tf {
namespace {

using testsupport::LevelFixture;
using testsupport::LevelParts;

// The test level is the build's third scene of four: the menu, two levels, and one more after it.
const std::vector<std::string> kBuild = {"scenes/Menu.json", "scenes/Level1.json", "scenes/TestLevel.json",
                                         "scenes/Level2.json"};

// Player, two tiles and the fire: the step onto the tile beside the fire finishes the level.
LevelParts KitLevel(int buildIndex) {
  LevelParts parts;
  // The fixture brings its own swipe input.
  parts.objects = R"({"id": "kit", "prefab": "LevelKit", "overrides": {"Input": {"active": false}}},
                     {"id": "undoKit", "prefab": "UndoControl", "params": {"points": 2}})";
  parts.legend['H'] = {"Hearth"};
  parts.build = kBuild;
  parts.buildIndex = buildIndex;
  return parts;
}

class FinishPanel : public ::testing::Test {
 protected:
  void Start(int buildIndex) {
    level = std::make_unique<LevelFixture>(std::vector<std::string>{"STTH"}, KitLevel(buildIndex));
    ASSERT_TRUE(level->RunUntil([] { return PlayerMovement::playerCanMove; }, 300)) << "the player is let go";
  }
  void TapUi(const std::string& id) {
    level->TapScreen(ui::ScreenRectOf(level->Get(id), level->input.ScreenSize()).Center());
  }
  Object& Panel(const char* canvas) { return level->Get(std::string("kit/") + canvas + "/Panel"); }
  float PanelAlpha(const char* canvas) { return Panel(canvas).GetComponent<CanvasGroup>()->alpha; }
  bool Usable(const char* canvas) {
    return level->Get(std::string("kit/") + canvas).GetComponent<Canvas>()->raycasterEnabled;
  }
  std::string TextOf(const std::string& id) { return level->Get<Text>(id).text; }
  // The largest share of the screen that one picture of the canvas covers.
  float LargestCover(const char* canvas) {
    std::vector<Image*> images;
    level->Get(std::string("kit/") + canvas).GetComponentsInChildren<Image>(images);
    const Vec2 screen = level->input.ScreenSize();
    float largest = 0.f;
    for (Image* image : images) {
      const Rect r = ui::ScreenRectOf(image->GetObject(), screen);
      largest = std::max(largest, r.width * r.height / (screen.x * screen.y));
    }
    return largest;
  }
  // Steps right; the step towards the fire ends the level, whose ending then plays.
  void Walk(int steps) {
    for (int i = 0; i < steps; ++i) {
      level->Swipe(GestureDirection::DownRight);
      level->Seconds(1.f);
    }
    level->Seconds(2.f);
  }

  std::unique_ptr<LevelFixture> level;
};

TEST_F(FinishPanel, ALevelWithAnUndoEndsLitAndBrightWithItsPlaceAndTheUndosSpent) {
  Start(2);
  level->Swipe(GestureDirection::DownRight);
  level->Seconds(1.f);
  ASSERT_LT(level->Tile(0, 0).GetTransform().LocalScale().x, 0.5f) << "the tile left behind shrank";
  TapUi("undoKit/UndoButton");
  level->Seconds(1.5f);
  ASSERT_GT(level->Tile(0, 0).GetTransform().LocalScale().x, 0.9f) << "the undo brought it back";
  EXPECT_FALSE(level->Get<GoalLight>("tile_3_0/Fireplace").lit);

  Walk(1);
  ASSERT_TRUE(GameManager::Instance()->levelFinished);
  EXPECT_TRUE(level->Get<GoalLight>("tile_3_0/Fireplace").lit);
  EXPECT_TRUE(level->Get<ParticleSystem>("tile_3_0/Fireplace/Sparks").IsPlaying()) << "embers at the fire";
  EXPECT_TRUE(Usable("NextLevelCanvas"));
  EXPECT_NEAR(PanelAlpha("NextLevelCanvas"), 1.f, 1e-3f);
  EXPECT_EQ(TextOf("kit/NextLevelCanvas/Panel/LevelLine"), "Level 2 of 3");
  EXPECT_EQ(TextOf("kit/NextLevelCanvas/Panel/UndoLine"), "Undo points used: 1");
  EXPECT_LT(LargestCover("NextLevelCanvas"), 0.3f) << "no shade dims the scene";
  EXPECT_FALSE(Usable("EndOfGameCanvas"));
  EXPECT_EQ(PanelAlpha("EndOfGameCanvas"), 0.f);
}

TEST_F(FinishPanel, TheBuildsLastLevelEndsWithTheEndOfGamePanelThatLeadsToTheMenu) {
  Start(3);
  Walk(2);
  ASSERT_TRUE(GameManager::Instance()->levelFinished);
  EXPECT_TRUE(Usable("EndOfGameCanvas"));
  EXPECT_NEAR(PanelAlpha("EndOfGameCanvas"), 1.f, 1e-3f);
  EXPECT_EQ(TextOf("kit/EndOfGameCanvas/Panel/Line"), "All 3 levels finished");
  EXPECT_LT(LargestCover("EndOfGameCanvas"), 0.3f);
  EXPECT_FALSE(Usable("NextLevelCanvas")) << "no next level to offer";
  EXPECT_EQ(PanelAlpha("NextLevelCanvas"), 0.f);

  TapUi("kit/EndOfGameCanvas/Panel/EndMenuButton");
  auto& scenes = level->world.GetModule<SceneManager>();
  EXPECT_TRUE(level->RunUntil([&] { return scenes.ActiveSceneBuildIndex() == 0; }, 300)) << "the menu";
}

}  // namespace
}  // namespace tf
