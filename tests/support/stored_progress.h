#pragma once
// Progress put in the current store as the completed-level registry keeps it (by scene name), for
// tests that start a level part-way through the game.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/store.h"
#include "game/flow/levels.h"

namespace tf::testsupport {

// Every scene of the build (scene files in build order) up to the build index `last` open.
inline void StoreOpenUpTo(const std::vector<std::string>& sceneFiles, int last) {
  Levels::ScenesMap open;
  for (int i = 0; i <= last && i < static_cast<int>(sceneFiles.size()); ++i) {
    open[std::filesystem::path(sceneFiles[static_cast<size_t>(i)]).stem().string()] = true;
  }
  Store::Current().SetString(std::string(Levels::kDefaultIdentifier) + Levels::kScenesSuffix, Levels::EncodeScenes(open));
}

// The stored progress by build index of these scene files; scenes without an entry are left out.
inline IntBoolMap StoredOpenByIndex(const std::vector<std::string>& sceneFiles) {
  Levels::ScenesMap open;
  std::string why;
  std::vector<std::string> bad;
  Levels::DecodeScenes(Store::Current().GetString(std::string(Levels::kDefaultIdentifier) + Levels::kScenesSuffix), open,
                       why, bad);
  IntBoolMap byIndex;
  for (size_t i = 0; i < sceneFiles.size(); ++i) {
    const auto it = open.find(std::filesystem::path(sceneFiles[i]).stem().string());
    if (it != open.end()) byIndex[static_cast<int32_t>(i)] = it->second;
  }
  return byIndex;
}

}  // namespace tf::testsupport
