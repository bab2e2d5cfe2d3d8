// The keyboard on the shipped game: which button a key presses comes from the buttons'
// `shortcuts` in content, so these play the real menu and a real level with keys alone.
#ifdef TILEFALL_HAS_PLATFORM
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/content_path.h"
#include "engine/core/log.h"
#include "engine/data/content_source.h"
#include "engine/data/project.h"
#include "engine/data/scene_ids.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/store/memory_store.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/actors/player_movement.h"
#include "game/flow/game_manager.h"
#include "game/input/swipes.h"
#include "game/rocks/magnet.h"
#include "game/tiles/rotating_square.h"
#include "platform/input/keyboard_controls.h"
#include "tests/support/stored_progress.h"
#include "tests/support/shipped_project.h"

namespace tf::platform::test {
namespace {

// Each test gets a new world on the shipped content with an empty store. The content root, the
// current store and the static fields are shared by the whole process, so SetUp sets them and
// TearDown puts the root, the store and the project back.
class ShippedKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    _previousRoot = ContentRoot();
    // The root must point at the shipped content before the project is loaded from it, and the
    // project must be loaded before the world is made.
    SetContentRoot(std::string(TILEFALL_SOURCE_DIR) + "/content");
    ContentErrors errors;
    ASSERT_TRUE(LoadProjectFromContent(errors)) << ::testing::PrintToString(errors.Lines());
    Store::SetCurrent(std::make_unique<MemoryStore>());
    // These statics outlive a world, so a value left by an earlier test would otherwise carry over
    // into this one.
    Swipes::currentlyEndedDirection = GestureDirection::Any;
    Swipes::longPressOn = false;
    PlayerMovement::playerCanMove = true;
    world = std::make_unique<World>();
    world->GetModule<Input>().SetScreen(1080, 1920, 400.f);
    keys = std::make_unique<KeyboardControls>(*world);
    // Scene 0 is the menu; levels have higher build indices, which is why OpenLevel insists on an
    // index above 0.
    ASSERT_TRUE(world->GetModule<SceneManager>().LoadNow(0));
    Frames(3);
  }
  void TearDown() override {
    // The keyboard was built on the world, so it goes first.
    keys.reset();
    world.reset();
    Store::SetCurrent(nullptr);
    tf::test::ApplyShippedProject();
    SetContentRoot(_previousRoot);
  }
  // The keyboard ticks before the world steps, so what a key does in a frame is there for that
  // same frame's step.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      keys->Tick();
      world->Step(1.f / 60.f);
    }
  }
  // Adding 0.5 rounds to the nearest frame before the cast cuts the fraction off: 1.2 seconds
  // gives 72 frames even if the product falls a hair short.
  void Seconds(double s) { Frames(int(s * 60.0 + 0.5)); }
  // The key is held for five frames and followed by six more, so a press takes eleven frames in
  // all and the next one starts with the key up.
  void Press(Key key) {
    keys->OnKey(key, true);
    Frames(5);
    keys->OnKey(key, false);
    Frames(6);
  }
  // The build index of the level with this scene stem, or -1.
  static int IndexOf(const std::string& stem) {
    std::string whyNot;
    const auto text = ReadFileBytes(std::string(TILEFALL_SOURCE_DIR) + "/content/build.json", whyNot);
    if (!text) return -1;
    const auto build = nlohmann::json::parse(*text);
    for (size_t i = 0; i < build["scenes"].size(); ++i) {
      // The whole path must match, so "Level1" does not find "scenes/Level14.json".
      if (build["scenes"][i] == "scenes/" + stem + ".json") return static_cast<int>(i);
    }
    return -1;
  }
  void OpenLevel(int index) {
    ASSERT_GT(index, 0) << "not a level of the build";
    // Progress is stored before the level is loaded, so the level starts up with the earlier ones
    // already open.
    testsupport::StoreOpenUpTo(world->GetModule<SceneManager>().BuildScenes(), index);
    ASSERT_TRUE(world->GetModule<SceneManager>().LoadNow(index));
    Seconds(1.0);
  }
  Object* Find(const std::string& ref) const { return world->GetModule<SceneIds>().Find(ref); }
  // A missing button counts as closed.
  bool Open(int level) const {
    Object* o = Find("#level" + std::to_string(level));
    return o && o->GetComponent<Button>()->IsInteractable();
  }
  std::string UndoCount() const {
    // When there is no counter the placeholder text makes the comparison fail with a readable
    // message instead of following a null pointer.
    Object* o = Find("#undo/UndoButton/Count");
    return o ? o->GetComponent<Text>()->text : "<no counter>";
  }
  float ScaleOf(const char* ref) const { return Find(ref)->GetTransform().LocalScale().y; }

  std::unique_ptr<World> world;
  // Declared after `world` so that it is destroyed before it, even when TearDown has not reset
  // them.
  std::unique_ptr<KeyboardControls> keys;
  ScopedLogCapture log;

 private:
  std::string _previousRoot;
};

TEST_F(ShippedKeys, ShiftAndUOpenEveryLevelInTheMenu) {
  ASSERT_FALSE(Open(2));
  Press(Key::U);
  EXPECT_FALSE(Open(2)) << "U alone opens nothing";
  // Shift goes down before the press and comes up after it, so it is held through all of U's
  // frames.
  keys->OnKey(Key::LeftShift, true);
  Press(Key::U);
  keys->OnKey(Key::LeftShift, false);
  for (int level = 1; level <= 8; ++level) EXPECT_TRUE(Open(level)) << level;
}

// Level 4 grants two undo points.
TEST_F(ShippedKeys, ZAndBackspaceUndoAndRRestartsTheLevel) {
  OpenLevel(IndexOf("Level4"));
  ASSERT_EQ(UndoCount(), "2");
  Press(Key::D);  // down-right
  Seconds(1.2);
  // A crumbled tile is still in the scene, shrunk to almost nothing, so its scale tells whether it
  // is there to stand on.
  ASSERT_LT(ScaleOf("#tile_0_1"), 0.01f) << "the start tile crumbled";
  Press(Key::Z);
  // The tile needs time to grow back to its full height scale of about 1.01.
  Seconds(0.8);
  EXPECT_NEAR(ScaleOf("#tile_0_1"), 1.01f, 0.01f);
  EXPECT_EQ(UndoCount(), "1");

  Press(Key::Q);  // up-left
  Seconds(1.2);
  ASSERT_LT(ScaleOf("#tile_1_1"), 0.01f);
  Press(Key::Backspace);
  Seconds(0.8);
  EXPECT_NEAR(ScaleOf("#tile_1_1"), 1.01f, 0.01f);
  EXPECT_EQ(UndoCount(), "0");

  // Kept only to compare addresses. The reload may destroy this manager, so it must not be
  // followed after R.
  const GameManager* before = GameManager::Instance();
  Press(Key::R);
  Seconds(1.5);
  EXPECT_NE(GameManager::Instance(), before) << "R reloaded the level";
  EXPECT_EQ(Store::Current().GetInt("levelRestartCounter"), 1);
  EXPECT_EQ(UndoCount(), "2") << "the restarted level grants its points again";
}

// Magnets and turning squares are tap targets as the twins are: a digit taps them.
TEST_F(ShippedKeys, DigitsTapTheMagnetAndTheTurningSquareOfLevel14) {
  OpenLevel(IndexOf("Level14"));
  auto* magnet = Find("#magnet")->GetComponent<Magnet>();
  auto* square = Find("#square")->GetComponent<RotatingSquare>();
  // A copy of the tween handle, compared later: a tap on the square puts a new tween in its place,
  // so a changed handle means the square was tapped.
  const Tween firstTurn = square->thisTween;
  Press(Key::Num2);  // the magnet is the second from the left
  EXPECT_TRUE(magnet->isEnabled);
  // Digit 2 must reach the magnet alone and leave the square's turn as it was.
  EXPECT_TRUE(firstTurn == square->thisTween);
  Press(Key::Num1);
  EXPECT_FALSE(square->thisTween == firstTurn) << "the square turns the other way";
  EXPECT_TRUE(magnet->isEnabled);
  // A second tap switches the magnet off again, so the digit toggles it.
  Press(Key::Num2);
  EXPECT_FALSE(magnet->isEnabled);
}

}  // namespace
}  // namespace tf::platform::test
#endif
