#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tf {

// The layers the engine itself names; a project names the rest (content/project.json).
struct EngineLayer {
  int number;
  const char* name;
};
inline constexpr EngineLayer kEngineLayers[] = {{0, "Default"}, {2, "Ignore Raycast"}, {5, "UI"}};

// The project's layer table: 32 numbered layers, optional names, and a
// symmetric table of which layer pairs interact in contacts. Until a project is applied only the
// engine's own layers are named.
class Layers {
 public:
  static constexpr int kCount = 32;
  static void SetName(int layer, std::string name);
  static const std::string& LayerToName(int layer);      // "" when unnamed
  static int NameToLayer(std::string_view name);         // -1 when none
  static uint32_t GetMask(std::initializer_list<std::string_view> names);  // unknown names add nothing
  static void SetCollides(int a, int b, bool collides);  // symmetric; all true by default
  static bool Collides(int a, int b);
  static void ResetToDefaults();
};

}  // namespace tf
