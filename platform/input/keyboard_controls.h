#pragma once
// The keyboard as an alternative to touch. Keys do not move anything themselves: they draw
// finger traces through the world's Input feed, so the game's own gesture recognizers see an
// ordinary swipe, and they press the level's own buttons.
//
//   Q  or Left arrow   swipe up-left        E  or Up arrow     swipe up-right
//   A  or Down arrow   swipe down-left      D  or Right arrow  swipe down-right
//   1 to 9             a tap on the first to ninth tap target (an object on one of the
//                      project's "tapTargetLayers"), counted left to right as the screen shows them
//   any other key      the usable button whose `shortcuts` name it ("Z", "Shift+U")
//
// A swipe key tapped gives a quick diagonal flick. Held down, it gives the long-press walk: the
// finger comes down at once, rests 0.3 s, flicks, and stays down until the key is released.
// The finger comes down where no button would take it. A button is clicked by its shortcut only
// when it can be used, exactly as a tap on it would; of several, the one whose shortcut names
// Shift (while Shift is held) goes first, then the first in the world's order.
#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/keys.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/input/swipe_gesture.h"

namespace tf {
class Button;
class Input;
}  // namespace tf

namespace tf::platform {

enum class KeyAction { None, Swipe, TapTarget };

struct KeyBinding {
  KeyAction action = KeyAction::None;
  SwipeDirection direction = SwipeDirection::Any;  // for swipes
  int target = 0;                                  // for taps: 0 is the leftmost
};

// The front end's own keys; the others are left to the buttons' shortcuts.
KeyBinding BindingFor(Key key);

class KeyboardControls {
 public:
  static constexpr int kFingerId = 97;            // a touch id no real finger gets from the window
  static constexpr double kRestSeconds = 0.3;     // held: the rest before the flick
  static constexpr int kFlickFrames = 3;
  static constexpr float kFlickInchesPerFrame = 0.2f;  // each axis

  explicit KeyboardControls(World& world);

    // A key went down or up (repeats from a held key are not passed on).
  void OnKey(Key key, bool down);
  // Once before each frame: feeds the next point of a running trace.
  void Tick();
  // The window lost focus: Input cancels the touches and releases the keys itself, so the
  // trace and the pressed button are simply dropped.
  void OnFocusLost();
  bool TraceRunning() const { return _phase != Phase::Idle; }

 private:
  enum class Phase { Idle, Resting, Flicking, Holding };
  void StartTrace(Key key, SwipeDirection direction);
  void EndTrace();
  void OnSwipeKey(Key key, SwipeDirection direction, bool down);
  void OnButtonKey(Key key, bool down);
  Button* ButtonFor(Key key) const;
  void PressButton(Button& button);
  void TapTarget(int index);
  std::optional<Vec2> TargetPoint(int index);
  Vec2 FreePoint(Vec2 travel);
  Vec2 Step() const;
  double Now() const;

  World& _world;
  Input& _input;
  Phase _phase = Phase::Idle;
  Key _traceKey = Key::Count;
  bool _keyHeld = false;
  bool _liftAfterFlick = false;
  SwipeDirection _direction = SwipeDirection::Any;
  double _downTime = 0.0;
  int _flickStep = 0;
  Vec2 _point{0.f};
  Key _buttonKey = Key::Count;
  bool _shiftHeld = false;
  Handle<Button> _pressedButton;
  std::vector<Vec2> _targetPoints;  // scratch for TargetPoint, kept to spare its allocations
};

}  // namespace tf::platform
