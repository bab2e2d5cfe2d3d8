#pragma once
// Held keys and application focus: plain state that the front end or a script fills.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tf {

enum class Key {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Escape, Space, Return, Backspace, Tab, Up, Down, Left, Right, LeftShift,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

// A key that does something, with the modifier that must be held with it: "Z", "Backspace",
// "Shift+U" (names as KeyFromName reads them, any case). A modifier it does not name may be
// held or not.
struct KeyShortcut {
  Key key = Key::Count;
  bool shift = false;

  bool operator==(const KeyShortcut&) const = default;
  // Whether pressing `pressed` while Shift is (or is not) held sets it off.
  bool Matches(Key pressed, bool shiftHeld) const { return pressed == key && (shiftHeld || !shift); }
};

// nullopt for text that names no key, or a modifier alone.
std::optional<KeyShortcut> KeyShortcutFromText(std::string_view text);
std::string KeyShortcutText(const KeyShortcut& shortcut);

class KeyState {
 public:
  bool GetKey(Key k) const { return _held[static_cast<size_t>(k)]; }
  void SetKey(Key k, bool down) { _held[static_cast<size_t>(k)] = down; }
  void ReleaseAll() { _held.fill(false); }
  bool focus = true;

 private:
  std::array<bool, static_cast<size_t>(Key::Count)> _held{};
};

}  // namespace tf
