#pragma once
// A scene as read from its file, prefabs and grids expanded, before anything exists in a world.
// The loader checks and builds from this detached form, so a file with errors builds nothing.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/type_registry.h"

namespace tf {

// Where a value was written (for messages) and which ids its references see.
struct SpecSource {
  std::string file;
  int scope = 0;
};

struct FieldSpec {
  const FieldInfo* info = nullptr;
  Json value;
  int source = 0;
};

struct ComponentSpec {
  const TypeInfo* type = nullptr;
  std::optional<bool> enabled;
  std::vector<FieldSpec> fields;
};

struct ObjectSpec {
  std::string sceneId;  // the id in the scene's own namespace ("rock1", "grid_3_2"), if any
  std::string label;    // how messages name the object
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{0.f};
  Vec3 rotation{0.f};  // Euler degrees, local
  Vec3 scale{1.f};
  std::vector<ComponentSpec> components;
  std::vector<std::unique_ptr<ObjectSpec>> children;
  // A prefab placed as written shares the prefab's one description: its components and
  // children are those of `shared`, followed by children of its own.
  const ObjectSpec* shared = nullptr;
  bool inPrefab = false;  // part of a shared description; its label is the path below the prefab's root
  size_t serial = 0;      // unique in the blueprint
};

// Ids are scoped: the scene has one namespace, each prefab instance its own whose parent is the
// namespace it was placed from, so a prefab's references reach its own objects first.
struct SpecScope {
  int parent = -1;
  std::map<std::string, ObjectSpec*, std::less<>> ids;
};

struct SceneBlueprint {
  std::string file;
  std::string name;
  std::vector<std::unique_ptr<ObjectSpec>> roots;
  std::vector<SpecScope> scopes;  // 0 is the scene's
  std::vector<SpecSource> sources;
  std::vector<std::unique_ptr<ObjectSpec>> sharedPrefabs;  // the descriptions that instances share
  size_t objectCount = 0;  // objects the scene makes
  size_t specCount = 0;    // descriptions written (serials)
};

}  // namespace tf
