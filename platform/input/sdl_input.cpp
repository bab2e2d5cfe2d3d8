/*
 * Translates SDL events one at a time into calls on the engine's Input, converting key codes,
 * finger ids and positions on the way. Handle is the entry point: it passes fingers to
 * HandleFinger and keys to HandleKey, and deals with the mouse and focus itself. SetGeometry has
 * to come before the first position, because both sizes start at one by one. Keys also go to the
 * optional KeyboardControls, and losing focus empties the finger table.
 */
#include "platform/input/sdl_input.h"

#include <algorithm>

#include "engine/input/input.h"
#include "platform/input/keyboard_controls.h"

namespace tf::platform {

// The ranges work by offset, so Key must list its letters, digits and function keys in SDL's
// order: SDL_SCANCODE_C is two past A and gives Key::A + 2. Zero has its own case because SDL puts
// it after 9.
std::optional<Key> KeyFromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return static_cast<Key>(int(Key::A) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return static_cast<Key>(int(Key::Num1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return static_cast<Key>(int(Key::F1) + (code - SDL_SCANCODE_F1));
  switch (code) {
    case SDL_SCANCODE_0:
      return Key::Num0;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
      return Key::Return;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    default:
      return std::nullopt;
  }
}

void SdlInput::SetGeometry(Vec2 windowPoints, Vec2 drawablePixels) {
  // Sizes of zero are raised to 1, which keeps the division in MouseToPixels finite.
  _window = glm::max(windowPoints, Vec2{1.f});
  _drawable = glm::max(drawablePixels, Vec2{1.f});
}

Vec2 SdlInput::MouseToPixels(int x, int y) const {
  // With an 800x600 window on a 1600x1200 drawable, the mouse at (100, 50) becomes (200, 1100),
  // since SDL counts y down from the top.
  const Vec2 scale = _drawable / _window;
  return {float(x) * scale.x, _drawable.y - float(y) * scale.y};
}

Vec2 SdlInput::TouchToPixels(float x, float y) const { return {x * _drawable.x, (1.f - y) * _drawable.y}; }

int SdlInput::FingerSlot(SDL_FingerID finger, bool allocate) {
  // A known finger is looked for before a free slot, so one finger never holds two.
  for (int i = 0; i < kMaxFingers; ++i) {
    if (_fingers[size_t(i)] == finger) return i;
  }
  if (!allocate) return -1;
  for (int i = 0; i < kMaxFingers; ++i) {
    if (!_fingers[size_t(i)]) {
      _fingers[size_t(i)] = finger;
      return i;
    }
  }
  return -1;
}

void SdlInput::HandleFinger(const SDL_TouchFingerEvent& f, uint32_t type) {
  const int slot = FingerSlot(f.fingerId, type == SDL_FINGERDOWN);
  if (slot < 0) return;  // an eleventh finger, or one that came down before we looked
  const Vec2 p = TouchToPixels(f.x, f.y);
  if (type == SDL_FINGERDOWN) {
    _input.FeedTouch(slot, TouchPhase::Began, p);
  } else if (type == SDL_FINGERMOTION) {
    _input.FeedTouch(slot, TouchPhase::Moved, p);
  } else {
    _input.FeedTouch(slot, TouchPhase::Ended, p);
    _fingers[size_t(slot)].reset();
  }
}

void SdlInput::HandleKey(const SDL_KeyboardEvent& k) {
  if (k.repeat) return;
  const auto key = KeyFromScancode(k.keysym.scancode);
  if (!key) return;
  const bool down = k.type == SDL_KEYDOWN;
  _input.FeedKey(*key, down);
  if (_keyboard) _keyboard->OnKey(*key, down);
}

bool SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleFinger(e.tfinger, e.type);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) _input.FeedMousePosition(MouseToPixels(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches come as touches; SDL's mouse copies of them would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // The position goes first, so the press lands where the click happened even if no motion
      // event preceded it.
      _input.FeedMousePosition(MouseToPixels(e.button.x, e.button.y));
      _input.FeedMouseButton(e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(e.key);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) _input.FeedFocus(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        _input.FeedFocus(false);
        if (_keyboard) _keyboard->OnFocusLost();
        // Later motion or lift events of these fingers find no slot and are dropped until the
        // finger comes down again.
        _fingers.fill(std::nullopt);  // Input cancels them
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace tf::platform
