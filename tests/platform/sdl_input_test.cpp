// SDL's events as the world's Input sees them: pixels from the bottom-left on a high-density
// window, several fingers with small reusable ids, the mouse as the one touch, keys and focus.
#ifdef TILEFALL_HAS_PLATFORM
#include "platform/input/sdl_input.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "platform/input/keyboard_controls.h"

namespace tf::platform::test {
namespace {

// SDL_Event is a union, so the type written through the common member and through `tfinger` is the
// same value. `x` and `y` are fractions of the window from 0 to 1, measured from the top left, not
// points or pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The default `which` of 0 stands for an ordinary mouse. Passing SDL_TOUCH_MOUSEID instead gives
// the mouse event SDL makes up as a copy of a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Only the scancode, the physical key, is filled in; the keycode stays zero, so these tests reach
// the mapping by scancode alone. A nonzero `repeat` marks a key-down sent because the key is still
// held.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.repeat = repeat;
  e.key.keysym.scancode = code;
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// A window of 400 x 700 points drawn at twice the pixels.
class SdlEvents : public ::testing::Test {
 protected:
  // The two sizes must agree: Input is told the screen in pixels, and the SdlInput gets the window
  // in points and in pixels, from which the factor of two follows.
  void SetUp() override {
    input.SetScreen(800, 1400, 220.f);
    events.SetGeometry({400.f, 700.f}, {800.f, 1400.f});
  }
  World world;
  // Members are built in the order they are declared, so `world` must come before `input` and
  // `input` before `events`, each being made from the one above it.
  Input& input = world.GetModule<Input>();
  SdlInput events{input, nullptr};
};

// Mouse positions arrive in points with y running down. (100, 175) doubles to (200, 350) and is
// then flipped against the height, 1400 - 350 = 1050.
TEST_F(SdlEvents, MousePointsBecomePixelsFromTheBottomLeft) {
  struct Case {
    int x, y;
    Vec2 pixels;
  } cases[] = {{0, 0, {0.f, 1400.f}}, {400, 700, {800.f, 0.f}}, {100, 175, {200.f, 1050.f}}};
  for (const Case& c : cases) {
    EXPECT_EQ(events.MouseToPixels(c.x, c.y), c.pixels);
  }
  // A touch is scaled straight to pixels and flipped: 0.25 * 800 = 200 and (1 - 0.75) * 1400 =
  // 350.
  EXPECT_EQ(events.TouchToPixels(0.25f, 0.75f), (Vec2{200.f, 350.f}));
}

// A touch reaches the program twice, as a finger and as a mouse copy. Were the copy taken too, one
// finger would count as two touches, so only a left press from a real mouse may become the mouse
// touch.
TEST_F(SdlEvents, LeftButtonIsTheMouseTouchOthersAndTouchCopiesAreIgnored) {
  events.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 175, SDL_BUTTON_RIGHT));
  events.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 175, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  // Events are handed over first and the touches looked at after a step, here and in the other
  // touch tests.
  world.Step();
  EXPECT_EQ(input.TouchCount(), 0);
  events.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 175));
  world.Step();
  ASSERT_NE(input.FindTouch(Input::kMouseFingerId), nullptr);
  EXPECT_EQ(input.FindTouch(Input::kMouseFingerId)->position, (Vec2{200.f, 1050.f}));
  events.Handle(MouseButton(SDL_MOUSEBUTTONUP, 100, 175));
  // A lifted touch can still be found for one step, in the Ended phase, so game code gets to see
  // the release.
  world.Step();
  EXPECT_EQ(input.FindTouch(Input::kMouseFingerId)->phase, TouchPhase::Ended);
}

// SDL's finger ids can be large numbers. Each finger that comes down takes the lowest free small
// id: big1 gets 0, big2 gets 1, and big3 gets 0 again once big1 has gone.
TEST_F(SdlEvents, FingersGetSmallIdsThatAreReusedAfterTheyLift) {
  const SDL_FingerID big1 = 0x7fff0001, big2 = 0x7fff0002, big3 = 0x7fff0003;
  events.Handle(Finger(SDL_FINGERDOWN, big1, 0.5f, 0.5f));
  events.Handle(Finger(SDL_FINGERDOWN, big2, 0.1f, 0.1f));
  world.Step();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_NE(input.FindTouch(0), nullptr);
  EXPECT_NE(input.FindTouch(1), nullptr);
  EXPECT_EQ(input.FindTouch(1)->position, (Vec2{80.f, 1260.f}));
  events.Handle(Finger(SDL_FINGERUP, big1, 0.5f, 0.5f));
  // The first step carries the Ended phase, the second lets the touch go. After that big3 comes
  // down as a new touch under id 0.
  world.Step();
  world.Step();
  events.Handle(Finger(SDL_FINGERDOWN, big3, 0.9f, 0.9f));
  world.Step();
  ASSERT_NE(input.FindTouch(0), nullptr) << "the lifted finger's id is free again";
  // 0.9 * 800 = 720 and (1 - 0.9) * 1400 = 140, compared with a tolerance because 0.9 has no exact
  // float value.
  EXPECT_NEAR(input.FindTouch(0)->position.x, 720.f, 1e-3f);
  EXPECT_NEAR(input.FindTouch(0)->position.y, 140.f, 1e-3f);
  events.Handle(Finger(SDL_FINGERMOTION, 0x1234, 0.3f, 0.3f));  // never came down: ignored
  world.Step();
  EXPECT_EQ(input.TouchCount(), 2);
}

TEST_F(SdlEvents, MoreFingersThanSlotsAreLeftOut) {
  // Every finger comes down before a single step, with ids that differ from one another, so the
  // last three find no free slot.
  for (int i = 0; i < SdlInput::kMaxFingers + 3; ++i) events.Handle(Finger(SDL_FINGERDOWN, 1000 + i, 0.5f, 0.5f));
  world.Step();
  EXPECT_EQ(input.TouchCount(), SdlInput::kMaxFingers);
}

// There is no step here: the held state changes as soon as the event is handled, unlike the
// touches.
TEST_F(SdlEvents, KeysReachTheHeldStateAndRepeatsChangeNothing) {
  events.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_T));
  events.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  EXPECT_TRUE(input.GetKey(Key::T));
  EXPECT_TRUE(input.GetKey(Key::Escape));
  events.Handle(KeyEvent(SDL_KEYUP, SDL_SCANCODE_T));
  // If this counted as a press, T would stay held with no key-up left to release it.
  events.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_T, 1));  // a repeat arriving late
  EXPECT_FALSE(input.GetKey(Key::T));
}

TEST_F(SdlEvents, LosingFocusCancelsFingersAndReleasesKeys) {
  KeyboardControls keys(world);
  // The fixture's own `events` has no KeyboardControls, so this test makes a second SdlInput on
  // the same Input, which needs its geometry set as well.
  SdlInput withKeys(input, &keys);
  withKeys.SetGeometry({400.f, 700.f}, {800.f, 1400.f});
  withKeys.Handle(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  withKeys.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D));
  world.Step();
  EXPECT_TRUE(keys.TraceRunning());
  // The key-up and finger-up may go to another window once focus is lost, so keys, the running
  // trace and the fingers must all be ended here.
  withKeys.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  world.Step();
  EXPECT_FALSE(input.HasFocus());
  EXPECT_FALSE(input.GetKey(Key::D));
  EXPECT_FALSE(keys.TraceRunning());
  for (const Touch& t : input.Touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled);
  withKeys.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(input.HasFocus());
}

// The digits are tried at 1, 9 and 0 because SDL numbers 0 after 9, not before 1. Keys the engine
// has no name for, such as F13, give an empty optional.
TEST(SdlKeys, ScancodesMapToTheEngineKeys) {
  struct Case {
    SDL_Scancode code;
    std::optional<Key> key;
  } cases[] = {{SDL_SCANCODE_A, Key::A},         {SDL_SCANCODE_Z, Key::Z},           {SDL_SCANCODE_1, Key::Num1},
               {SDL_SCANCODE_9, Key::Num9},      {SDL_SCANCODE_0, Key::Num0},        {SDL_SCANCODE_BACKSPACE, Key::Backspace},
               {SDL_SCANCODE_UP, Key::Up},       {SDL_SCANCODE_LEFT, Key::Left},     {SDL_SCANCODE_ESCAPE, Key::Escape},
               {SDL_SCANCODE_F3, Key::F3},       {SDL_SCANCODE_F12, Key::F12},       {SDL_SCANCODE_F13, std::nullopt},
               {SDL_SCANCODE_RCTRL, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(KeyFromScancode(c.code), c.key) << SDL_GetScancodeName(c.code);
}

// The result of Handle is the request to close: true for SDL_QUIT, false for an ordinary key, even
// Q.
TEST(SdlQuit, QuitEventAsksToClose) {
  World world;
  SdlInput events(world.GetModule<Input>(), nullptr);
  SDL_Event e{};
  e.type = SDL_QUIT;
  EXPECT_TRUE(events.Handle(e));
  EXPECT_FALSE(events.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q)));
}

}  // namespace
}  // namespace tf::platform::test
#endif
