/*
 * Turns html5 callbacks into calls on Input and KeyboardControls. The constructor registers free
 * functions with the object as their user data; they cast it back, convert any position through
 * ToPixels and hand over to the method for that kind of event. Positions are right only once
 * SetGeometry has been given the canvas's sizes. Touches also share the finger table: FingerSlot
 * fills it, a lifted finger empties its own entry, and a lost focus clears it whole.
 */
#include "platform/web/browser_input.h"

#include <emscripten/html5.h>

#include <string>

#include "engine/input/input.h"
#include "platform/input/keyboard_controls.h"

namespace tf::platform {

namespace {

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* self = static_cast<BrowserInput*>(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The event also lists fingers that did not change; without this test one finger lifting would
    // end the others too.
    if (!t.isChanged) continue;
    self->Touch(type, t.identifier, self->ToPixels(double(t.targetX), double(t.targetY)));
  }
  return EM_TRUE;  // no scrolling, zooming or mouse copies of the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* self = static_cast<BrowserInput*>(user);
  self->Mouse(type, e->button, self->ToPixels(double(e->targetX), double(e->targetY)));
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  return static_cast<BrowserInput*>(user)->KeyEvent(type, e->code, e->repeat) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
  static_cast<BrowserInput*>(user)->Focus(type == EMSCRIPTEN_EVENT_FOCUS);
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  // Only hiding is passed on; the return of focus arrives through OnFocus.
  if (e->hidden) static_cast<BrowserInput*>(user)->Focus(false);
  return EM_FALSE;
}

}  // namespace

// Letters and digits are computed, so Key must keep A to Z and Num0 to Num9 in unbroken order:
// "KeyC" gives Key::A + 2. Other names come from the table, and a name found nowhere gives
// nullopt.
std::optional<Key> KeyFromCode(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<Key>(int(Key::A) + (code[3] - 'A'));
  }
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    return static_cast<Key>(int(Key::Num0) + (code[5] - '0'));
  }
  struct Named {
    std::string_view code;
    Key key;
  };
  // No Escape: in a page it leaves full screen and must not end the game as well.
  static constexpr Named kNamed[] = {
      {"Space", Key::Space},         {"Enter", Key::Return},
      {"Backspace", Key::Backspace}, {"Tab", Key::Tab},             {"ArrowUp", Key::Up},
      {"ArrowDown", Key::Down},      {"ArrowLeft", Key::Left},      {"ArrowRight", Key::Right},
      {"ShiftLeft", Key::LeftShift}, {"ShiftRight", Key::LeftShift},
  };
  for (const Named& n : kNamed) {
    if (n.code == code) return n.key;
  }
  return std::nullopt;
}

BrowserInput::BrowserInput(Input& input, KeyboardControls& keyboard, const char* canvas)
    : _input(input), _keyboard(keyboard) {
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouse);
  // Released outside the canvas still ends the press.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
  // Keys are heard on the window, so the canvas need not hold the page's focus.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
}

BrowserInput::~BrowserInput() { emscripten_html5_remove_all_event_listeners(); }

void BrowserInput::SetGeometry(Vec2 cssSize, Vec2 pixels) {
  // At least one pixel each way, so that ToPixels never divides by zero.
  _css = glm::max(cssSize, Vec2{1.f});
  _pixels = glm::max(pixels, Vec2{1.f});
}

// Scales to the drawing buffer and turns y upwards. With a 400x300 CSS canvas and an 800x600
// buffer, (100, 50) becomes (200, 600 - 100) = (200, 500).
Vec2 BrowserInput::ToPixels(double cssX, double cssY) const {
  const Vec2 scale = _pixels / _css;
  return {float(cssX) * scale.x, _pixels.y - float(cssY) * scale.y};
}

// Looks for a known finger first, then, if allowed, takes the lowest empty slot. Gives -1 for an
// unknown finger that may not be added, or when the table is full.
int BrowserInput::FingerSlot(long identifier, bool allocate) {
  for (int i = 0; i < kMaxFingers; ++i) {
    if (_fingers[size_t(i)] == identifier) return i;
  }
  if (!allocate) return -1;
  for (int i = 0; i < kMaxFingers; ++i) {
    if (!_fingers[size_t(i)]) {
      _fingers[size_t(i)] = identifier;
      return i;
    }
  }
  return -1;
}

void BrowserInput::Touch(int eventType, long identifier, Vec2 pixels) {
  const bool began = eventType == EMSCRIPTEN_EVENT_TOUCHSTART;
  const int slot = FingerSlot(identifier, began);
  if (slot < 0) return;  // an eleventh finger, or one that came down before the page listened
  if (began) {
    _input.FeedTouch(slot, TouchPhase::Began, pixels);
  } else if (eventType == EMSCRIPTEN_EVENT_TOUCHMOVE) {
    _input.FeedTouch(slot, TouchPhase::Moved, pixels);
  } else {
    // A cancelled touch ends here as well. The slot is emptied only after Input has heard of the
    // end, and may then serve another finger.
    _input.FeedTouch(slot, TouchPhase::Ended, pixels);
    _fingers[size_t(slot)].reset();
  }
}

void BrowserInput::Mouse(int eventType, int button, Vec2 pixels) {
  _input.FeedMousePosition(pixels);
  // A move event also carries button 0, so the type must be tested too, or each move would be fed
  // as a release.
  if (button != 0 || eventType == EMSCRIPTEN_EVENT_MOUSEMOVE) return;
  _input.FeedMouseButton(eventType == EMSCRIPTEN_EVENT_MOUSEDOWN);
}

bool BrowserInput::KeyEvent(int eventType, std::string_view code, bool repeat) {
  const auto key = KeyFromCode(code);
  if (!key) return false;  // the browser's own keys (F5, F12) keep working
  // A held key is still claimed from the browser, but its repeats are not fed as new presses.
  if (repeat) return true;
  const bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
  _input.FeedKey(*key, down);
  _keyboard.OnKey(*key, down);
  return true;
}

// After a loss, fingers still on the glass have no slot, so their later moves and lifts are
// ignored until they touch down anew.
void BrowserInput::Focus(bool focused) {
  _input.FeedFocus(focused);
  if (focused) return;
  _keyboard.OnFocusLost();
  _fingers.fill(std::nullopt);  // Input cancels them
}

}  // namespace tf::platform
