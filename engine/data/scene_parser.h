#pragma once
// Reads a scene file into a blueprint: objects, prefab instances with their overrides, grids.
// Every problem is added to the errors with the file, object and field; reading goes on so that
// one pass reports as much as it can.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/content_error.h"
#include "engine/data/content_source.h"
#include "engine/data/scene_blueprint.h"

namespace tf {

inline constexpr int kMaxPrefabDepth = 16;
// Bounds what a small file can ask for through grids and nested prefabs.
inline constexpr size_t kMaxSceneObjects = 250000;

class SceneParser {
 public:
  SceneParser(ContentSource& source, ContentErrors& errors) : _source(source), _errors(errors) {}
  // Null when the file is no scene at all. Otherwise the parts that read well, so that a check
  // can go on to find problems in field values too; the errors say whether it is usable.
  std::unique_ptr<SceneBlueprint> Parse(std::string_view bytes, const std::string& file);

  static std::string PrefabPath(const std::string& name) { return "prefabs/" + name + ".json"; }
  static constexpr const char* kLegendFile = "legend.json";

 private:
  struct Where {
    std::string file;
    std::string object;
  };

  void Fail(const Where& w, const std::string& field, const std::string& what) {
    _errors.Add(w.file, w.object, field, what);
  }
  int AddSource(const std::string& file, int scope);
  int AddScope(int parent);
  std::unique_ptr<ObjectSpec> NewSpec();
  bool CountObjects(const Where& w, size_t count);

  // A prefab placed by the scene as written (no params, no changes below its root) is described
  // once; every copy shares that description and keeps only its root's own values.
  struct SharedPrefab {
    const ObjectSpec* root = nullptr;  // null when the prefab does not read
    size_t objects = 0;
  };
  bool CanShare(const Json& prefab, const Json* instance, int scope, int depth) const;
  std::unique_ptr<ObjectSpec> SharedInstance(const std::string& name, const Json& prefab, const Json* instance,
                                             const Where& w, int scope, int depth);
  const SharedPrefab& SharedDescription(const std::string& name, const Json& prefab, int depth);
  // A copy of a shared description with the root's values, before the instance's own.
  std::unique_ptr<ObjectSpec> CopyOf(const ObjectSpec& root);

  std::unique_ptr<ObjectSpec> ParseObject(const Json& j, const std::string& file, int scope,
                                          const std::string& parentLabel, int depth);
  std::unique_ptr<ObjectSpec> ParseInstance(const Json& j, const Where& w, int scope, int depth);
  // The prefab's file with the instance's params put in (problems reported).
  Json BindParams(const Json& prefab, const Json& instance, const std::string& name, const Where& w);
  void ApplyKeys(ObjectSpec& spec, const Json& j, const Where& w, int scope, bool merge, int depth);
  void ApplyTransform(ObjectSpec& spec, const Json& j, const Where& w);
  void ApplyComponents(ObjectSpec& spec, const Json& j, const Where& w, int source, bool merge);
  void ApplyFields(ComponentSpec& comp, const Json& entry, const Where& w, int source, const std::string& field);
  void ApplyOverrides(ObjectSpec& root, const Json& j, const Where& w, int scope, int depth);
  void ParseChildren(ObjectSpec& spec, const Json& j, const Where& w, int scope, int depth);
  void RegisterId(ObjectSpec& spec, const Json& id, const Where& w, int scope);
  void RegisterId(ObjectSpec& spec, const std::string& id, const Where& w, int scope);
  // An object a grid's legend puts at a cell: "#id" and where the cell is.
  struct Anchor {
    std::string ref;
    Vec3 cell;  // in the frame of the grid's parent, offset included
    ObjectSpec* gridParent = nullptr;
    Where where;
    std::string field;  // "legend.S"
  };

  void ParseGrid(const Json& grid, const std::string& file, size_t index);
  // The scene's default legend (legend.json), read once; null when there is none.
  const Json* SharedLegend();
  // The legend entry for one character: the grid's own, else the shared one; the file it is from.
  const Json* LegendEntry(const Json& own, const std::string& key, const std::string& sceneFile, std::string& from);
  void PlaceGridCell(const Json& entry, const std::string& key, const std::string& gridName, const Vec3& cell,
                     int col, int row, ObjectSpec* parent, const Where& grid);
  void PlaceGridItem(const Json& item, const std::string& gridName, const Vec3& cell, int col, int row, size_t k,
                     size_t count, ObjectSpec* parent, const std::string& file);
  // A cell that names a prefab alone; false when it needs the general way.
  bool PlaceNamedPrefab(const std::string& name, const std::string& id, const Vec3& cell, ObjectSpec* parent,
                        const std::string& file);
  void AddToGrid(std::unique_ptr<ObjectSpec> spec, ObjectSpec* parent);
  void AddAnchor(const Json& item, const Vec3& cell, ObjectSpec* gridParent, const Where& w, const std::string& field);
  void PlaceAnchors();
  const Json* LoadPrefab(const std::string& name, const Where& w);
  void Label(ObjectSpec& spec, const std::string& parentLabel);

  ContentSource& _source;
  ContentErrors& _errors;
  SceneBlueprint* _bp = nullptr;
  std::map<std::string, std::optional<Json>, std::less<>> _prefabs;
  std::vector<std::string> _prefabStack;
  std::optional<std::optional<Json>> _sharedLegend;  // read on first use
  std::vector<Anchor> _anchors;
  std::map<std::string, SharedPrefab, std::less<>> _shared;
  bool _describingShared = false;  // a shared description holds no shared copies itself
  bool _tooMany = false;
};

}  // namespace tf
