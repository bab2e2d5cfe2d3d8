#pragma once
// SDL's events into the world's Input feed: touches (several fingers, SDL's finger ids mapped
// to small ones that are reused once a finger lifts), the left mouse button and the pointer,
// keys, focus and the window's size. Positions become drawable pixels from the bottom-left, so
// a high-density window reports its real pixels.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/keys.h"
#include "engine/core/math.h"

namespace tf {
class Input;
}

namespace tf::platform {

class KeyboardControls;

std::optional<Key> KeyFromScancode(SDL_Scancode code);

class SdlInput {
 public:
  static constexpr int kMaxFingers = 10;

  SdlInput(Input& input, KeyboardControls* keyboard) : _input(input), _keyboard(keyboard) {}

  // The window in points (what mouse events use) and its drawable in pixels.
  void SetGeometry(Vec2 windowPoints, Vec2 drawablePixels);
  // True when the user asked to close the window.
  bool Handle(const SDL_Event& e);

  Vec2 MouseToPixels(int x, int y) const;
  Vec2 TouchToPixels(float x, float y) const;
  // The small id of an SDL finger; -1 when every slot is taken or (for a lift) it is unknown.
  int FingerSlot(SDL_FingerID finger, bool allocate);

 private:
  void HandleFinger(const SDL_TouchFingerEvent& f, uint32_t type);
  void HandleKey(const SDL_KeyboardEvent& k);

  Input& _input;
  KeyboardControls* _keyboard;
  Vec2 _window{1.f};
  Vec2 _drawable{1.f};
  std::array<std::optional<SDL_FingerID>, kMaxFingers> _fingers{};
};

}  // namespace tf::platform
