#include "engine/data/content_check.h"

#include <map>
#include <set>

#include "engine/core/content_path.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/build_list.h"
#include "engine/data/content_source.h"
#include "engine/data/project.h"
#include "engine/data/scene_loader.h"
#include "engine/data/scene_parser.h"

namespace tf {

namespace {
std::map<std::string, ContentChecker>& Checkers() {
  static std::map<std::string, ContentChecker> table;
  return table;
}

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "prefabs/tiles/Tile.json" -> "tiles/Tile"; the listing hands only such paths over.
std::string NameIn(const std::string& path, const std::string& folder) {
  return path.substr(folder.size() + 1, path.size() - folder.size() - 1 - 5);
}

// Files the loader would never read are not checked, but a link that leads out of the content
// folder (or nowhere) is reported whatever its name: a folder link is how a file gets in.
bool Checked(const std::string& path, ContentErrors& errors) {
  if (EndsWith(path, ".json")) return true;
  std::string whyNot;
  if (!ResolveContentPath(path, &whyNot)) errors.Add(path, "-", "-", "path '" + path + "' is " + whyNot);
  return false;
}

void CheckProject(ContentSource& source, ContentErrors& errors, size_t& files) {
  std::string whyNot;
  auto bytes = source.Read(kProjectFile, whyNot);
  if (!bytes) return;  // the defaults hold
  ++files;
  // Scenes are checked against the project's tags and layers.
  if (auto settings = ParseProject(*bytes, kProjectFile, errors)) ApplyProject(*settings);
}

// The files a checker registered for `entry` reads: those under the folder, or the one file.
std::vector<std::string> FilesOf(const std::string& entry, ContentSource& source) {
  std::vector<std::string> files = DiskContent::ListFiles(entry);
  std::string whyNot;
  if (files.empty() && source.Read(entry, whyNot)) files.push_back(entry);
  return files;
}

void CheckBuild(ContentSource& source, ContentErrors& errors, size_t& files) {
  auto scenes = LoadBuildList(source, errors);
  ++files;
  if (!scenes) return;
  if (scenes->empty()) errors.Add(kBuildListFile, "build", "scenes", "the build lists no scene (index 0 is the menu)");
  for (size_t i = 0; i < scenes->size(); ++i) {
    std::string whyNot;
    if (!source.Read((*scenes)[i], whyNot)) {
      errors.Add(kBuildListFile, "build", "scenes[" + std::to_string(i) + "]", "'" + (*scenes)[i] + "': " + whyNot);
    }
  }
}

void CheckScene(const std::string& path, const std::string& bytes, ContentSource& source, ContentErrors& errors) {
  World world;  // fresh each time: nothing one file loads hides a problem of the next
  PrepareScene(world, bytes, path, source, errors);
}

// A prefab is checked placed once; one that takes params is given its own examples.
void CheckPrefab(const std::string& path, const std::string& bytes, ContentSource& source, ContentErrors& errors) {
  Json instance = {{"prefab", NameIn(path, "prefabs")}};
  ContentErrors reportedBelow;  // the placement reports the file's problems itself
  const auto doc = ParseContentJson(bytes, path, reportedBelow);
  if (doc && doc->is_object() && doc->contains("params") && (*doc)["params"].is_object()) {
    instance["params"] = (*doc)["params"];
  }
  const Json scene = {{"objects", Json::array({instance})}};
  World world;
  PrepareScene(world, scene.dump(), path, source, errors);
}

// Each entry of the shared legend is checked in a scene of its own: a grid of that one
// character, with a stand-in object for each object its anchors name.
void CheckLegend(ContentSource& source, ContentErrors& errors, size_t& files) {
  std::string whyNot;
  auto bytes = source.Read(SceneParser::kLegendFile, whyNot);
  if (!bytes) return;  // no shared legend
  ++files;
  ContentErrors reportedBelow;
  const auto doc = ParseContentJson(*bytes, SceneParser::kLegendFile, reportedBelow);
  if (!doc || !doc->is_object() || !doc->contains("legend") || !(*doc)["legend"].is_object() ||
      (*doc)["legend"].empty()) {
    World world;  // a scene without grids still reads the file and reports what is wrong with it
    const Json scene = {{"grids", Json::array({Json{{"rows", Json::array()}}})}};
    PrepareScene(world, scene.dump(), SceneParser::kLegendFile, source, errors);
    return;
  }
  for (auto it = (*doc)["legend"].begin(); it != (*doc)["legend"].end(); ++it) {
    Json objects = Json::array();
    const Json items = it.value().is_array() ? it.value() : Json::array({it.value()});
    for (const auto& item : items) {
      if (!item.is_object() || !item.contains("anchor") || !item["anchor"].is_string()) continue;
      const std::string ref = item["anchor"].get<std::string>();
      if (ref.size() > 1 && ref[0] == '#') objects.push_back({{"id", ref.substr(1)}});
    }
    const Json grid = {{"rows", Json::array({it.key().size() == 1 ? it.key() : std::string()})}};
    const Json scene = {{"objects", objects}, {"grids", Json::array({grid})}};
    World world;
    PrepareScene(world, scene.dump(), SceneParser::kLegendFile, source, errors);
  }
}

void CheckAsset(const std::string& path, ContentSource& source, ContentErrors& errors) {
  AssetLoader loader(nullptr, source, errors);
  loader.Get(NameIn(path, "assets"));
}
}  // namespace

ContentChecker ContentCheckers::Register(std::string folder, ContentChecker checker) {
  ContentChecker previous;
  auto it = Checkers().find(folder);
  if (it != Checkers().end()) {
    previous = std::move(it->second);
    Checkers().erase(it);
  }
  if (checker) Checkers().emplace(std::move(folder), std::move(checker));
  return previous;
}

void ContentCheckers::CheckFile(const std::string& path, std::string_view bytes, ContentErrors& errors) {
  auto it = Checkers().find(path);
  if (it != Checkers().end()) it->second(path, bytes, errors);
}

size_t CheckContent(ContentErrors& out) {
  ContentSource& source = DiskContentSource();
  ContentErrors errors;
  size_t files = 0;
  CheckProject(source, errors, files);
  CheckBuild(source, errors, files);
  CheckLegend(source, errors, files);
  for (const char* folder : {"scenes", "prefabs", "assets"}) {
    for (const std::string& path : DiskContent::ListFiles(folder)) {
      if (!Checked(path, errors)) continue;
      ++files;
      std::string whyNot;
      auto bytes = source.Read(path, whyNot);
      if (!bytes) {
        errors.Add(path, "-", "-", whyNot);
      } else if (folder == std::string_view("scenes")) {
        CheckScene(path, *bytes, source, errors);
      } else if (folder == std::string_view("prefabs")) {
        CheckPrefab(path, *bytes, source, errors);
      } else {
        CheckAsset(path, source, errors);
      }
    }
  }
  for (const auto& [folder, checker] : Checkers()) {
    for (const std::string& path : FilesOf(folder, source)) {
      if (path != kProjectFile) ++files;  // the project file was counted when it was read
      std::string whyNot;
      auto bytes = source.Read(path, whyNot);
      if (bytes) {
        checker(path, *bytes, errors);
      } else {
        errors.Add(path, "-", "-", whyNot);
      }
    }
  }
  std::set<std::string> seen;
  for (const auto& e : errors.All()) {
    if (seen.insert(e.ToString()).second) out.Add(e);
  }
  return files;
}

}  // namespace tf
