/*
 * Converts keys and shortcuts to and from text through one table of names.
 */
#include "engine/core/keys.h"

#include <cctype>
#include <string>

namespace tf {

namespace {
// The position of a name is cast to Key, so the order must follow the enum; the assert below
// checks only the count.
constexpr std::string_view kNames[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Escape", "Space", "Return", "Backspace", "Tab", "Up", "Down", "Left", "Right", "LeftShift",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
static_assert(std::size(kNames) == static_cast<size_t>(Key::Count));

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter because tolower is undefined for negative char values.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kNames); ++i) {
    if (EqualNoCase(kNames[i], name)) return static_cast<Key>(i);
  }
  return std::nullopt;
}

std::string_view KeyName(Key key) { return kNames[static_cast<size_t>(key)]; }

std::optional<KeyShortcut> KeyShortcutFromText(std::string_view text) {
  KeyShortcut out;
  // Each pass strips one prefix: "shift+u" sets shift and leaves "u", while "Ctrl+U" and
  // "Shift+Shift+U" fail.
  for (size_t plus = text.find('+'); plus != std::string_view::npos; plus = text.find('+')) {
    if (!EqualNoCase(text.substr(0, plus), "Shift") || out.shift) return std::nullopt;
    out.shift = true;
    text.remove_prefix(plus + 1);
  }
  const std::optional<Key> key = KeyFromName(text);
  // "Shift+" ends here with empty text, which matches no name.
  if (!key || *key == Key::LeftShift) return std::nullopt;
  out.key = *key;
  return out;
}

std::string KeyShortcutText(const KeyShortcut& shortcut) {
  // Count marks an unset key and has no table entry, so KeyName must not see it.
  if (shortcut.key == Key::Count) return "";
  return (shortcut.shift ? "Shift+" : "") + std::string(KeyName(shortcut.key));
}

}  // namespace tf
