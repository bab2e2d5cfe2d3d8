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
  auto bytes = source.Read("project.json", whyNot);
  if (!bytes) return;  // the defaults hold
  ++files;
  // Scenes are checked against the project's tags and layers.
  if (auto settings = ParseProject(*bytes, "project.json", errors)) ApplyProject(*settings);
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

void CheckPrefab(const std::string& path, ContentSource& source, ContentErrors& errors) {
  const Json scene = {{"objects", Json::array({Json{{"prefab", NameIn(path, "prefabs")}}})}};
  World world;
  PrepareScene(world, scene.dump(), path, source, errors);
}

void CheckAsset(const std::string& path, ContentSource& source, ContentErrors& errors) {
  AssetLoader loader(nullptr, source, errors);
  loader.Get(NameIn(path, "assets"));
}
}  // namespace

void ContentCheckers::Register(std::string folder, ContentChecker checker) { Checkers()[std::move(folder)] = std::move(checker); }

size_t CheckContent(ContentErrors& out) {
  ContentSource& source = DiskContentSource();
  ContentErrors errors;
  size_t files = 0;
  CheckProject(source, errors, files);
  CheckBuild(source, errors, files);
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
        CheckPrefab(path, source, errors);
      } else {
        CheckAsset(path, source, errors);
      }
    }
  }
  for (const auto& [folder, checker] : Checkers()) {
    for (const std::string& path : DiskContent::ListFiles(folder)) {
      ++files;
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
