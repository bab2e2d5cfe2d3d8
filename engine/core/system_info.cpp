/*
 * Reports the platform the build targets and turns a locale text into an English language name.
 * The platform is settled at compile time by predefined macros. The language is read from the
 * environment on each call: the first usable variable goes to LanguageName, which looks up its
 * leading letters in a table.
 */
#include "engine/core/system_info.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace tf {

std::string SystemInfo::PlatformName() {
#if defined(__EMSCRIPTEN__)
  return "WebGL";
#elif defined(__ANDROID__)
  // Tested before __linux__, which Android toolchains define as well; the other order would give
  // "Linux" here.
  return "Android";
#elif defined(_WIN32)
  return "Windows";
#elif defined(__APPLE__)
  return "OSX";
#elif defined(__linux__)
  return "Linux";
#else
  return "Unknown";
#endif
}

std::string SystemInfo::LanguageName(std::string_view locale) {
  static constexpr std::pair<const char*, const char*> kNames[] = {
      {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
      {"ca", "Catalan"},   {"zh", "Chinese"},    {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
      {"en", "English"},   {"et", "Estonian"},   {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
      {"de", "German"},    {"el", "Greek"},      {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
      {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},
      {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
      {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "Serbo-Croatian"}, {"hr", "Serbo-Croatian"}, {"sk", "Slovak"},
      {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
      {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"hi", "Hindi"},
  };
  std::string code;
  // Stops at the first non-letter, so "pt-BR" gives "pt". The unsigned char casts keep negative
  // char values out of isalpha and tolower, where they are undefined.
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (code == "c" || code == "posix") return "English";
  for (const auto& [iso, name] : kNames) {
    if (code == iso) return name;
  }
  return "Unknown";
}

std::string SystemInfo::SystemLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable that is set and not empty decides, even if its language is not in the
    // table.
    if (value && *value) return LanguageName(value);
  }
  return "Unknown";
}

}  // namespace tf
