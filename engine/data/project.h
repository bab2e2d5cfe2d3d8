#pragma once
// The project's settings that content shares: layer names, the tag list, which layers do not
// collide, and the kill height below which falling bodies are destroyed. They live in one file,
// content/project.json; until one is applied the defaults below hold.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/content_error.h"

namespace tf {

class World;

struct ProjectSettings {
  static constexpr int kLayerCount = 32;
  std::array<std::string, kLayerCount> layerNames;  // "" for an unnamed layer
  std::vector<std::string> tags;
  std::vector<std::pair<int, int>> ignoredCollisions;  // every other pair collides
  float killHeight = -20.f;

  // The game's layers and tags as the code names them.
  static ProjectSettings Defaults();
  int LayerByName(std::string_view name) const;  // -1 when no layer has that name
  bool HasTag(std::string_view tag) const;
};

// The settings in force.
const ProjectSettings& CurrentProject();

// Reads a project file; nullopt after adding errors that name the file and field.
std::optional<ProjectSettings> ParseProject(std::string_view bytes, const std::string& file, ContentErrors& errors);

// Makes the settings current and hands layer names and the collision table to physics.
void ApplyProject(const ProjectSettings& settings);

// Reads and applies "project.json" from the content folder. A missing file keeps the defaults;
// a broken one is reported and keeps the settings in force.
bool LoadProjectFromContent(ContentErrors& errors);

// Hands the current kill height to the world's physics (each scene load does).
void ApplyKillHeight(World& world);

}  // namespace tf
