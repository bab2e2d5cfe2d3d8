#pragma once
// The project's settings that content shares: layer names, the tag list, which layers do not
// collide, the kill height below which falling bodies are destroyed, and which layers the front
// end treats as tap targets and as ground. They live in one file, content/project.json; until
// one is applied the engine's defaults hold (its own layers and tags only).
#include <array>
#include <cstdint>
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
  uint32_t tapTargetMask = 0;  // "tapTargetLayers": what a keyboard stand-in for a tap aims at
  uint32_t groundMask = 0;     // "groundLayers": what drawn characters stand on

  // The engine's own layers ("Default", "Ignore Raycast", "UI") and tags ("Untagged",
  // "MainCamera"); a project adds its own.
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
// a broken one, or one that a registered content checker refuses, is reported and keeps the
// settings in force.
inline constexpr const char* kProjectFile = "project.json";
bool LoadProjectFromContent(ContentErrors& errors);

// Hands the current kill height to the world's physics (each scene load does).
void ApplyKillHeight(World& world);

}  // namespace tf
