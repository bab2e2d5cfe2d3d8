#pragma once
// Held keys and application focus: plain state that the front end or a script fills.
#include <array>
#include <optional>
#include <string_view>

namespace tf {

enum class Key {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Escape, Space, Return, Backspace, Tab, Up, Down, Left, Right, LeftShift,
  Count
};

std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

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
