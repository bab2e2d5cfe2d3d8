/*
 * Builds the online services' settings in layers: the member defaults, then the fields of a JSON
 * file, then environment variables. Load runs the whole path, and each later layer replaces only
 * the fields it names. Bad input is logged and the field keeps the value it had, so loading still
 * yields a full set of settings.
 */
#include "engine/net/service_settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace tf {

namespace {
// A variable set to empty counts as unset, so it cannot blank a value that came from the file.
const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}
}  // namespace

std::string ServiceSettings::SettingsPath() {
  if (const char* path = Env("TILEFALL_SETTINGS")) return path;
  // A relative XDG_CONFIG_HOME is passed over and HOME is tried next.
  if (const char* config = Env("XDG_CONFIG_HOME"); config && config[0] == '/') {
    return std::string(config) + "/tilefall/settings.json";
  }
  if (const char* home = Env("HOME")) return std::string(home) + "/.config/tilefall/settings.json";
  return {};
}

ServiceSettings ServiceSettings::Parse(const std::string& text, const std::string& source, ServiceSettings base) {
  // With exceptions off, broken text gives a discarded value, so the is_object test below catches
  // both bad syntax and valid JSON of another kind, such as a list.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) {
    Log::ErrorF("{}: not a JSON object; the services use their defaults", source);
    return base;
  }
  auto text_field = [&](const char* name, std::string& into) {
    // Asked first because operator[] on a non-const json would insert a null for a missing key.
    if (!json.contains(name)) return;
    if (json[name].is_string()) {
      into = json[name].get<std::string>();
    } else {
      Log::ErrorF("{}: \"{}\" must be text; ignored", source, name);
    }
  };
  text_field("databaseUrl", base.databaseUrl);
  text_field("databaseToken", base.databaseToken);
  text_field("analyticsUrl", base.analyticsUrl);
  if (json.contains("analytics")) {
    if (json["analytics"].is_boolean()) {
      base.analytics = json["analytics"].get<bool>();
    } else {
      Log::ErrorF("{}: \"analytics\" must be true or false; ignored", source);
    }
  }
  return base;
}

ServiceSettings ServiceSettings::Parse(const std::string& text, const std::string& source) {
  return Parse(text, source, ServiceSettings());
}

void ServiceSettings::ApplyEnvironment() {
  if (const char* url = Env("TILEFALL_DATABASE_URL")) databaseUrl = url;
  if (const char* token = Env("TILEFALL_DATABASE_TOKEN")) databaseToken = token;
  if (const char* url = Env("TILEFALL_ANALYTICS_URL")) analyticsUrl = url;
  if (const char* on = Env("TILEFALL_ANALYTICS")) {
    std::string value = on;
    // Matching is exact and lower case: "OFF" is logged and leaves the switch as it was.
    if (value == "off" || value == "0" || value == "false") {
      analytics = false;
    } else if (value == "on" || value == "1" || value == "true") {
      analytics = true;
    } else {
      Log::ErrorF("TILEFALL_ANALYTICS: \"{}\" is not on or off; ignored", value);
    }
  }
}

ServiceSettings ServiceSettings::Load() {
  ServiceSettings settings;
  std::string path = SettingsPath();
  if (!path.empty()) {
    std::ifstream file(path);
    if (file) {
      std::stringstream text;
      text << file.rdbuf();
      settings = Parse(text.str(), path);
    }
  }
  settings.ApplyEnvironment();
  return settings;
}

}  // namespace tf
