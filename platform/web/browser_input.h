#pragma once
// The page's events (emscripten's html5 API) into the world's Input feed: touches on the canvas
// (several fingers, the browser's touch identifiers mapped to small ids reused once a finger
// lifts), the left mouse button and the pointer, keys, focus. Positions become canvas pixels
// from the bottom-left. The handlers tell the browser the event is taken, so a touch neither
// scrolls nor zooms the page.
#include <array>
#include <optional>
#include <string_view>

#include "engine/core/keys.h"
#include "engine/core/math.h"

namespace tf {
class Input;
}

namespace tf::platform {

class KeyboardControls;

// "KeyA", "Digit1", "ArrowUp", "Backspace": KeyboardEvent.code names.
std::optional<Key> KeyFromCode(std::string_view code);

class BrowserInput {
 public:
  static constexpr int kMaxFingers = 10;

  BrowserInput(Input& input, KeyboardControls& keyboard, const char* canvas);
  ~BrowserInput();
  BrowserInput(const BrowserInput&) = delete;
  BrowserInput& operator=(const BrowserInput&) = delete;

  // The canvas in CSS pixels and in its drawing buffer's pixels.
  void SetGeometry(Vec2 cssSize, Vec2 pixels);
  Vec2 ToPixels(double cssX, double cssY) const;

  void Touch(int eventType, long identifier, Vec2 pixels);
  void Mouse(int eventType, int button, Vec2 pixels);
  bool KeyEvent(int eventType, std::string_view code, bool repeat);
  void Focus(bool focused);

 private:
  int FingerSlot(long identifier, bool allocate);

  Input& _input;
  KeyboardControls& _keyboard;
  Vec2 _css{1.f};
  Vec2 _pixels{1.f};
  std::array<std::optional<long>, kMaxFingers> _fingers{};
};

}  // namespace tf::platform
