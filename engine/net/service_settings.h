#pragma once
// The settings of the online services, from a settings file in the user's config folder, then
// the environment (which wins). Secrets (the token) are never logged or written back.
//
//   settings file: $TILEFALL_SETTINGS, else $XDG_CONFIG_HOME/tilefall/settings.json, else
//   $HOME/.config/tilefall/settings.json:
//     {"databaseUrl": "https://host/", "databaseToken": "...", "analytics": true,
//      "analyticsUrl": "https://host/events"}
//   environment: TILEFALL_DATABASE_URL, TILEFALL_DATABASE_TOKEN, TILEFALL_ANALYTICS (on/off),
//   TILEFALL_ANALYTICS_URL.
#include <string>
#include <vector>

namespace tf {

struct ServiceSettings {
  // Empty: the embedded database on this device.
  std::string databaseUrl;
  std::string databaseToken;
  bool analytics = true;
  // Empty: analytics events stay in a file on this device.
  std::string analyticsUrl;

  // Reads the file (a missing one is no error) and the environment. Problems (a file that is
  // not JSON, a field of the wrong type) are logged naming the file and the field; the other
  // values still apply.
  static ServiceSettings Load();
  // The settings file's path, or "" when no folder can be found.
  static std::string SettingsPath();
  // From JSON text; `source` names it in messages.
  static ServiceSettings Parse(const std::string& text, const std::string& source, ServiceSettings base);
  static ServiceSettings Parse(const std::string& text, const std::string& source);
  // Then the environment on top.
  void ApplyEnvironment();
};

}  // namespace tf
