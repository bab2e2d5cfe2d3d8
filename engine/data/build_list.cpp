/*
 * Reads the ordered scene list from its JSON file. LoadBuildList fetches the bytes and
 * ParseBuildList checks them, giving back a list only when the whole document is acceptable.
 */
#include "engine/data/build_list.h"

#include <fmt/format.h>

#include "engine/core/content_path.h"

namespace tf {

std::optional<std::vector<std::string>> ParseBuildList(std::string_view bytes, const std::string& file,
                                                       ContentErrors& errors) {
  auto doc = ParseContentJson(bytes, file, errors);
  if (!doc) return std::nullopt;
  if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array()) {
    errors.Add(file, "build", "scenes", "expected {\"scenes\": [\"scenes/Menu.json\", ...]}");
    return std::nullopt;
  }
  // Only reports; the refusal comes from the size test at the end. "scenes" is known to be
  // present, so a size of 1 means there is no other key.
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    if (it.key() != "scenes") errors.Add(file, "build", it.key(), "unknown key");
  }
  std::vector<std::string> scenes;
  bool ok = true;
  const Json& list = (*doc)["scenes"];
  // Goes on past a bad entry so that each one is reported under its own index, such as scenes[2].
  // An empty array is accepted and gives an empty list.
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string field = fmt::format("scenes[{}]", i);
    if (!list[i].is_string() || !IsContentPath(list[i].get<std::string>())) {
      errors.Add(file, "build", field, "expected a content path such as \"scenes/Intro.json\"");
      ok = false;
      continue;
    }
    scenes.push_back(list[i].get<std::string>());
  }
  if (!ok || doc->size() != 1) return std::nullopt;
  return scenes;
}

std::optional<std::vector<std::string>> LoadBuildList(ContentSource& source, ContentErrors& errors) {
  std::string whyNot;
  auto bytes = source.Read(kBuildListFile, whyNot);
  if (!bytes) {
    errors.Add(kBuildListFile, "build", "-", "cannot read the build list: " + whyNot);
    return std::nullopt;
  }
  return ParseBuildList(*bytes, kBuildListFile, errors);
}

}  // namespace tf
