// Keys drive the game only through what a finger would do: traces fed to Input that the game's
// own recognizers (its Swipes component) read, and the level's buttons pressed like a tap.
#ifdef TILEFALL_HAS_PLATFORM
#include "platform/input/keyboard_controls.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/data/project.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/input/swipes.h"
#include "tests/support/shipped_project.h"
#include "tests/support/tap_counter.h"

namespace tf::platform::test {
namespace {

// A scene with the game's gesture input, driven by keys the way the window drives it.
class KeyScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shipped project names the game's layers, and which of them taps aim at.
    tf::test::ApplyShippedProject();
    world.GetModule<Input>().SetScreen(1080, 1920, 400.f);
    world.CreateObject("Input").AddComponent<Swipes>();
    Frames(2);
    Swipes::ClearPendingSwipe();
    Swipes::longPressOn = false;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      keys.Tick();
      world.Step();
    }
  }
  void Seconds(double s) { Frames(int(s * 60.0 + 0.5)); }
  void Tap(Key key) {
    keys.OnKey(key, true);
    Frames(5);  // a quick press
    keys.OnKey(key, false);
    Frames(6);
  }
  // A button filling the top half of the screen, with the shortcuts content would give it.
  Button& TopButton(const char* name, const std::vector<const char*>& shortcuts = {}) {
    return TopButton(name, clicks, shortcuts);
  }
  Button& TopButton(const char* name, int& counter, const std::vector<const char*>& shortcuts = {}) {
    Object& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    Object& o = world.CreateObject(name, &canvas);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = {0.f, 0.5f};
    rt.anchorMax = {1.f, 1.f};
    rt.sizeDelta = {0.f, 0.f};
    Button& b = o.AddComponent<Button>();
    b.onClick.AddListener([&counter] { ++counter; });
    for (const char* text : shortcuts) b.shortcuts.push_back(*KeyShortcutFromText(text));
    return b;
  }

  World world;
  KeyboardControls keys{world};
  int clicks = 0;
};

struct KeyCase {
  Key key;
  GestureDirection expected;
};

class SwipeKeys : public KeyScene, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SwipeKeys, TappedKeyEndsADiagonalSwipeWithoutALongPress) {
  Tap(GetParam().key);
  EXPECT_EQ(Swipes::currentlyEndedDirection, GetParam().expected);
  EXPECT_FALSE(Swipes::longPressOn);
  EXPECT_FALSE(keys.TraceRunning());
}

INSTANTIATE_TEST_SUITE_P(Keys, SwipeKeys,
                         ::testing::Values(KeyCase{Key::Q, GestureDirection::UpLeft}, KeyCase{Key::E, GestureDirection::UpRight},
                                           KeyCase{Key::A, GestureDirection::DownLeft}, KeyCase{Key::D, GestureDirection::DownRight},
                                           KeyCase{Key::Left, GestureDirection::UpLeft}, KeyCase{Key::Up, GestureDirection::UpRight},
                                           KeyCase{Key::Down, GestureDirection::DownLeft},
                                           KeyCase{Key::Right, GestureDirection::DownRight}));

TEST_F(KeyScene, HeldKeyWalksOnUntilItIsReleased) {
  keys.OnKey(Key::D, true);
  Seconds(0.2);
  EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::Any) << "resting: no swipe yet";
  Seconds(0.3);
  EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::DownRight);
  EXPECT_TRUE(Swipes::longPressOn) << "press, rest, swipe without lifting: the long-press walk";
  Seconds(1.0);
  EXPECT_TRUE(Swipes::longPressOn) << "still walking while the key is down";
  keys.OnKey(Key::D, false);
  Frames(3);
  EXPECT_FALSE(Swipes::longPressOn);
  EXPECT_FALSE(keys.TraceRunning());
}

TEST_F(KeyScene, AnotherKeyTakesOverFromARunningTrace) {
  keys.OnKey(Key::D, true);
  Seconds(0.6);
  keys.OnKey(Key::Q, true);  // D is still down
  Frames(4);
  keys.OnKey(Key::Q, false);
  Frames(6);
  EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::UpLeft);
  keys.OnKey(Key::D, false);  // the trace it started is gone already
  Frames(3);
  EXPECT_FALSE(Swipes::longPressOn);
  EXPECT_FALSE(keys.TraceRunning());
}

TEST_F(KeyScene, TraceComesDownBesideButtonsSoTheyNeitherTakeNorClickIt) {
  TopButton("Menu");
  Object& bottom = world.CreateObject("Canvas2");
  bottom.AddComponent<Canvas>();
  Object& low = world.CreateObject("Low", &bottom);
  RectTransform& rt = low.AddComponent<RectTransform>();
  rt.anchorMin = {0.f, 0.f};
  rt.anchorMax = {1.f, 0.5f};
  rt.sizeDelta = {0.f, -200.f};  // leaves a band across the middle free
  low.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
  Tap(Key::E);
  EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::UpRight);
  EXPECT_EQ(clicks, 0);
}

TEST_F(KeyScene, FocusLostDropsTheTraceAndTheNextKeyWorks) {
  keys.OnKey(Key::A, true);
  Seconds(0.6);
  world.GetModule<Input>().FeedFocus(false);
  keys.OnFocusLost();
  Frames(3);
  EXPECT_FALSE(Swipes::longPressOn);
  world.GetModule<Input>().FeedFocus(true);
  Swipes::currentlyEndedDirection = GestureDirection::Any;
  Tap(Key::E);
  EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::UpRight);
}

struct ButtonKeyCase {
  Key key;
  std::vector<const char*> shortcuts;
  Key held = Key::Count;  // a key that must be down as well
};

class ButtonKeys : public KeyScene, public ::testing::WithParamInterface<ButtonKeyCase> {};

TEST_P(ButtonKeys, KeyClicksTheButtonItIsAShortcutOfOnceAndShowsItPressedWhileDown) {
  Button& b = TopButton("Control", GetParam().shortcuts);
  int others = 0;
  TopButton("SomethingElse", others, {"X", "Shift+Y"});
  Frames(1);
  if (GetParam().held != Key::Count) {
    keys.OnKey(GetParam().key, true);
    keys.OnKey(GetParam().key, false);
    EXPECT_EQ(clicks, 0) << "alone, the key does nothing";
    keys.OnKey(GetParam().held, true);
  }
  keys.OnKey(GetParam().key, true);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(b.IsPressed());
  Frames(3);
  keys.OnKey(GetParam().key, false);
  EXPECT_FALSE(b.IsPressed());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(others, 0);
  EXPECT_FALSE(keys.TraceRunning()) << "no finger is involved";
}

TEST_P(ButtonKeys, KeyLeavesAButtonThatCannotBeUsedAlone) {
  struct Blocker {
    const char* what;
    void (*apply)(Button&);
  } blockers[] = {
      {"not interactable", [](Button& b) { b.SetInteractable(false); }},
      {"disabled", [](Button& b) { b.SetEnabled(false); }},
      {"canvas takes no pointer", [](Button& b) { b.GetObject().Parent()->GetComponent<Canvas>()->SetRaycasterEnabled(false); }},
      {"group blocks the pointer", [](Button& b) { b.GetObject().AddComponent<CanvasGroup>().blocksRaycasts = false; }},
  };
  for (const Blocker& blocker : blockers) {
    Button& b = TopButton("Control", GetParam().shortcuts);
    blocker.apply(b);
    if (GetParam().held != Key::Count) keys.OnKey(GetParam().held, true);
    keys.OnKey(GetParam().key, true);
    keys.OnKey(GetParam().key, false);
    EXPECT_EQ(clicks, 0) << blocker.what;
    EXPECT_FALSE(b.IsPressed()) << blocker.what;
    world.Destroy(*b.GetObject().Parent());
    Frames(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, ButtonKeys,
                         ::testing::Values(ButtonKeyCase{Key::Backspace, {"Backspace", "Z"}}, ButtonKeyCase{Key::Z, {"Backspace", "Z"}},
                                           ButtonKeyCase{Key::R, {"R"}},
                                           ButtonKeyCase{Key::U, {"Shift+U"}, Key::LeftShift}));

// Shift is a modifier a shortcut may name: held, it picks the button that names it; a button
// whose shortcut is the key alone answers with or without it. Keys no button names do nothing.
TEST_F(KeyScene, ShiftPicksTheButtonThatNamesItAndUnnamedKeysDoNothing) {
  int plain = 0, shifted = 0;
  TopButton("Plain", plain, {"U", "Z"});
  TopButton("Shifted", shifted, {"Shift+U"});
  Frames(1);
  keys.OnKey(Key::U, true);
  keys.OnKey(Key::U, false);
  EXPECT_EQ(plain, 1);
  keys.OnKey(Key::LeftShift, true);
  keys.OnKey(Key::U, true);
  keys.OnKey(Key::U, false);
  EXPECT_EQ(shifted, 1);
  EXPECT_EQ(plain, 1);
  keys.OnKey(Key::Z, true);
  keys.OnKey(Key::Z, false);
  EXPECT_EQ(plain, 2) << "Shift held does not keep the key alone from its button";
  keys.OnKey(Key::LeftShift, false);
  for (Key k : {Key::R, Key::Backspace, Key::B}) {
    keys.OnKey(k, true);
    keys.OnKey(k, false);
  }
  EXPECT_EQ(plain + shifted, 3);
}

using testsupport::TapCounter;

// Three tap targets in a row before the main camera, made right to left, and one behind it.
class TapKeys : public KeyScene {
 protected:
  void SetUp() override {
    KeyScene::SetUp();
    tapLayer = Layers::NameToLayer("TapReactable");
    ASSERT_TRUE((CurrentProject().tapTargetMask >> tapLayer) & 1u);
    Object& cam = world.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0.f, 0.f, -10.f});  // looking along +z
    cam.AddComponent<Camera>();
    for (float x : {2.f, 0.f, -2.f}) targets.push_back(&Target(x, 0.f));
    behind = &Target(0.f, -20.f);
    scenery = &Target(-4.f, 0.f);  // the leftmost, but on no tap target layer
    scenery->GetObject().SetLayer(Layers::NameToLayer("Tile"));
  }
  TapCounter& Target(float x, float z) {
    Object& o = world.CreateObject("Twin");
    o.SetLayer(tapLayer);
    o.GetTransform().SetPosition({x, 0.f, z});
    o.AddComponent<BoxCollider>().SetSize(Vec3{1.f});
    return o.AddComponent<TapCounter>();
  }
  std::vector<int> Reactions() const {
    std::vector<int> out;
    for (const TapCounter* t : targets) out.push_back(t->reacted);
    return out;
  }

  std::vector<TapCounter*> targets;  // right to left on the screen
  TapCounter* behind = nullptr;
  TapCounter* scenery = nullptr;
  int tapLayer = -1;
};

TEST_F(TapKeys, DigitTapsTheTargetCountedFromTheLeftAndMissingOnesAreIgnored) {
  Tap(Key::Num1);
  EXPECT_EQ(Reactions(), (std::vector<int>{0, 0, 1}));
  Tap(Key::Num3);
  Tap(Key::Num3);
  EXPECT_EQ(Reactions(), (std::vector<int>{2, 0, 1}));
  Tap(Key::Num4);  // the fourth is behind the camera, so not shown
  targets[2]->GetObject().SetActive(false);
  Tap(Key::Num1);  // the middle one is now the leftmost
  EXPECT_EQ(Reactions(), (std::vector<int>{2, 1, 1}));
  EXPECT_EQ(behind->reacted, 0);
  EXPECT_EQ(scenery->reacted, 0);
  EXPECT_EQ(Swipes::currentlyEndedDirection, GestureDirection::Any) << "a tap is no swipe";
}

TEST_F(TapKeys, TapKeyWaitsForNoSwipeFinger) {
  keys.OnKey(Key::D, true);
  Seconds(0.6);  // the long-press walk is on
  Tap(Key::Num2);
  EXPECT_EQ(Reactions(), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(Swipes::longPressOn) << "the walk goes on";
  keys.OnKey(Key::D, false);
  Frames(2);
  Tap(Key::Num2);
  EXPECT_EQ(Reactions(), (std::vector<int>{0, 1, 0}));
}

TEST(KeyBindings, OtherKeysAreLeftToTheGame) {
  for (Key k : {Key::T, Key::Escape, Key::W, Key::S, Key::Space, Key::Num0}) EXPECT_EQ(BindingFor(k).action, KeyAction::None);
}

}  // namespace
}  // namespace tf::platform::test
#endif
