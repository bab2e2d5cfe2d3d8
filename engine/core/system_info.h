#pragma once
// Facts about the device the game runs on, named the way the game shows them.
#include <string>
#include <string_view>

namespace tf {

class SystemInfo {
 public:
  // The running platform: "Linux", "Windows", "OSX", "WebGL", "Android" or "Unknown".
  static std::string PlatformName();
  // The user's language as an English name ("English", "German"...), from the locale settings
  // (LC_ALL, LC_MESSAGES, LANG); "Unknown" when none names a known language.
  static std::string SystemLanguage();
  // The English name of a locale text such as "de_DE.UTF-8" or "pt-BR"; "Unknown" if not known.
  static std::string LanguageName(std::string_view locale);
};

}  // namespace tf
