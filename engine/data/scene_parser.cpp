/*
 * Turns the JSON of a scene into a SceneBlueprint, a tree of object descriptions that still holds
 * field values as JSON. Parse reads the objects, then the grids, then moves anchored objects to
 * their cells and labels everything. A prefab instance takes one of two ways: expanded in full
 * with the instance's changes merged in, or, when only its root differs, a light copy pointing at
 * one description shared by all such instances. Ids live in scopes, where scope 0 is the scene and
 * each expansion opens its own. Problems are reported through Fail and parsing goes on where it
 * can, so a returned blueprint may still have errors.
 */
#include "engine/data/scene_parser.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/data/asset_library.h"
#include "engine/data/prefab_params.h"
#include "engine/data/project.h"

namespace tf {

namespace {
enum class Keys { Plain, Instance, Override };

// The bound of 1e30 lies well below the largest float, about 3.4e38, so the narrowing cannot
// overflow. Numbers are written as they are read: [1, 2, "x"] returns false with the first two
// already stored, so the result counts only when true is returned.
bool ReadVec3(const Json& j, Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    const double d = j[i].get<double>();
    if (!std::isfinite(d) || std::abs(d) > 1e30) return false;
    out[static_cast<int>(i)] = static_cast<float>(d);
  }
  return true;
}

// Neither '/' nor '#' may occur, because labels join their parts with '/' and references start
// with '#'. The length is 1 to 200 bytes.
bool ValidId(std::string_view id) {
  if (id.empty() || id.size() > 200) return false;
  for (const char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// "scenes/Level1.json" gives "Level1" and "a.b.json" gives "a.b", as only the last extension goes.
// A name whose only dot comes first, such as ".json", is kept whole.
std::string Stem(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  const size_t dot = base.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

// Override takes the common keys only, Plain adds "id", and Instance adds "prefab", "overrides"
// and "params" to that. ApplyKeys passes over keys it does not know, so its callers use this to
// report them.
bool Allowed(Keys kind, const std::string& key) {
  static const char* const common[] = {"name", "tag", "layer", "active", "transform", "components", "children"};
  for (const char* k : common) {
    if (key == k) return true;
  }
  if (kind == Keys::Override) return false;
  if (key == "id") return true;
  return kind == Keys::Instance && (key == "prefab" || key == "overrides" || key == "params");
}

// The key alone makes an item an anchor; AddAnchor checks its value.
bool IsAnchor(const Json& item) { return item.is_object() && item.contains("anchor"); }

// The object that holds `wanted` among its children (null for a root or one not found).
ObjectSpec* ParentIn(ObjectSpec& spec, const ObjectSpec* wanted) {
  for (auto& child : spec.children) {
    if (child.get() == wanted) return &spec;
    if (ObjectSpec* found = ParentIn(*child, wanted)) return found;
  }
  return nullptr;
}

// Searches the tree from the top, since a spec keeps no link to its parent. Null stands for a root
// as well as for an object not in the tree.
ObjectSpec* ParentOf(const SceneBlueprint& bp, const ObjectSpec* wanted) {
  for (const auto& root : bp.roots) {
    if (ObjectSpec* found = ParentIn(*root, wanted)) return found;
  }
  return nullptr;
}

// The placement of an object's local frame in the scene, from its and its parents' transforms.
Mat4 FrameOf(const SceneBlueprint& bp, const ObjectSpec* spec) {
  Mat4 m(1.f);
  // Walks upwards and multiplies each parent on the left, so a point passes through the object's
  // own scale, rotation and translation before its parent's. With a parent at (10, 0, 0) scaled by
  // 2 and a child at (1, 0, 0), the child's origin lands at x = 10 + 2 * 1 = 12. A null spec gives
  // the identity, the frame of the scene itself.
  for (; spec; spec = ParentOf(bp, spec)) {
    const Mat4 local = glm::translate(Mat4(1.f), spec->position) * glm::mat4_cast(QuatFromEulerDegrees(spec->rotation)) *
                       glm::scale(Mat4(1.f), spec->scale);
    m = local * m;
  }
  return m;
}

// "Arm/Hand" takes the first child named Arm, then the first Hand below it. Names count as they
// stand at the call, so a rename by an earlier override matters to later paths. An empty path
// gives null: the root cannot be reached this way.
ObjectSpec* FindChildSpec(ObjectSpec& root, std::string_view path) {
  ObjectSpec* current = &root;
  while (current && !path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    ObjectSpec* next = nullptr;
    for (auto& child : current->children) {
      if (child->name == part) {
        next = child.get();
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return current == &root ? nullptr : current;
}
}  // namespace

// Null comes back only for text that does not parse or whose top level is not an object. In other
// cases the caller has to look at the errors to know whether the blueprint is fit to build.
std::unique_ptr<SceneBlueprint> SceneParser::Parse(std::string_view bytes, const std::string& file) {
  auto bp = std::make_unique<SceneBlueprint>();
  bp->file = file;
  bp->name = Stem(file);
  // Scope 0 has to exist before the first object is read, because the scene's own ids are
  // registered there by index.
  bp->scopes.push_back({});
  _bp = bp.get();
  auto doc = ParseContentJson(bytes, file, _errors);
  if (!doc) return nullptr;
  const Where scene{file, "-"};
  if (!doc->is_object()) {
    Fail(scene, "-", "a scene file is a JSON object with \"objects\" (and \"grids\")");
    return nullptr;
  }
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    if (it.key() != "objects" && it.key() != "grids") Fail(scene, it.key(), "unknown key in a scene file");
  }
  if (doc->contains("objects")) {
    const Json& objects = (*doc)["objects"];
    if (!objects.is_array()) {
      Fail(scene, "objects", "expected a list of objects");
    } else {
      for (const auto& o : objects) {
        if (auto spec = ParseObject(o, file, 0, "", 0)) bp->roots.push_back(std::move(spec));
      }
    }
  }
  // Grids come after the objects whatever the order in the file, since a grid's parent is looked
  // up among the ids registered so far.
  if (doc->contains("grids")) {
    const Json& grids = (*doc)["grids"];
    if (!grids.is_array()) {
      Fail(scene, "grids", "expected a list of grids");
    } else {
      for (size_t i = 0; i < grids.size(); ++i) ParseGrid(grids[i], file, i);
    }
  }
  // Anchors wait until all grids are read, because the object named may be one that a later grid
  // creates. Labels come last, as they need the final parents and ids.
  PlaceAnchors();
  for (auto& root : bp->roots) Label(*root, "");
  // The anchors hold raw pointers into the blueprint, which now passes to the caller.
  _anchors.clear();
  _bp = nullptr;
  return bp;
}

// Pairs a file with an id scope and returns the pair's index, which each field value keeps. A
// value overridden by the scene therefore belongs to the scene's file and scope, while its
// neighbours stay with the prefab's.
int SceneParser::AddSource(const std::string& file, int scope) {
  _bp->sources.push_back({file, scope});
  return static_cast<int>(_bp->sources.size()) - 1;
}

// Scopes are passed around as indexes, because adding one may move the vector. Two full expansions
// of one prefab get two scopes, so an id used inside the prefab does not clash with itself.
int SceneParser::AddScope(int parent) {
  SpecScope scope;
  scope.parent = parent;
  _bp->scopes.push_back(std::move(scope));
  return static_cast<int>(_bp->scopes.size()) - 1;
}

std::unique_ptr<ObjectSpec> SceneParser::NewSpec() {
  auto spec = std::make_unique<ObjectSpec>();
  spec->serial = _bp->specCount++;
  return spec;
}

// The count is added before the test, so a scene of exactly kMaxSceneObjects passes and one more
// fails. The problem is reported once; _tooMany also makes ParseGrid leave out the remaining
// cells.
bool SceneParser::CountObjects(const Where& w, size_t count) {
  _bp->objectCount += count;
  if (_bp->objectCount <= kMaxSceneObjects) return true;
  if (!_tooMany) Fail(w, "-", fmt::format("the scene has more than {} objects", kMaxSceneObjects));
  _tooMany = true;
  return false;
}

// Returns null for an object that cannot be made, and callers leave it out and go on with its
// siblings. The depth counts prefabs within prefabs, not children within children.
std::unique_ptr<ObjectSpec> SceneParser::ParseObject(const Json& j, const std::string& file, int scope,
                                                     const std::string& parentLabel, int depth) {
  if (!j.is_object()) {
    Fail({file, parentLabel.empty() ? "-" : parentLabel}, "-", "an object is written as a JSON object");
    return nullptr;
  }
  // Used in messages only, as the real name is not known yet: the first of id, name and prefab
  // that is a string. An instance of "Crate" without an id or name below "Yard" is called
  // "Yard/Crate".
  std::string guess = "Object";
  for (const char* key : {"id", "name", "prefab"}) {
    if (j.contains(key) && j[key].is_string()) {
      guess = j[key].get<std::string>();
      break;
    }
  }
  const Where w{file, parentLabel.empty() ? guess : parentLabel + "/" + guess};
  std::unique_ptr<ObjectSpec> spec;
  if (j.contains("prefab")) {
    spec = ParseInstance(j, w, scope, depth);
  } else {
    if (!CountObjects(w, 1)) return nullptr;
    spec = NewSpec();
    // Set before ApplyKeys so that a "name" key can replace it: an object with just the id "door"
    // is also named "door".
    spec->name = j.contains("id") && j["id"].is_string() ? j["id"].get<std::string>() : "Object";
    ApplyKeys(*spec, j, w, scope, false, depth);
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!Allowed(Keys::Plain, it.key())) Fail(w, it.key(), "unknown key of an object");
    }
  }
  if (!spec) return nullptr;
  // For an instance this is the scope that contains it; an id written in the prefab's root was
  // already registered in the prefab's own scope. One object can thus be known by different ids
  // inside and outside.
  if (j.contains("id")) RegisterId(*spec, j["id"], w, scope);
  return spec;
}

// Layers the changes in a fixed order: params are put into the prefab's JSON, the prefab is
// parsed, the instance's own keys are merged over its root, and the overrides come last. Later
// layers win, and overrides can also reach children that the instance added.
std::unique_ptr<ObjectSpec> SceneParser::ParseInstance(const Json& j, const Where& w, int scope, int depth) {
  const Json& prefab = j["prefab"];
  if (!prefab.is_string() || !AssetLoader::ValidName(prefab.get<std::string>())) {
    Fail(w, "prefab", "expected a prefab name (a file under prefabs/, without .json)");
    return nullptr;
  }
  const std::string name = prefab.get<std::string>();
  // The stack holds the prefabs now being expanded. If A holds B and B holds A, the inner A is
  // found here; without the check the expansion would not end by itself before the depth limit.
  for (const auto& open : _prefabStack) {
    if (open == name) {
      Fail(w, "prefab", "prefab '" + name + "' contains itself");
      return nullptr;
    }
  }
  if (depth >= kMaxPrefabDepth) {
    Fail(w, "prefab", fmt::format("prefabs nest deeper than {} levels", kMaxPrefabDepth));
    return nullptr;
  }
  const Json* doc = LoadPrefab(name, w);
  if (!doc) return nullptr;
  if (CanShare(*doc, &j, scope, depth)) return SharedInstance(name, *doc, &j, w, scope, depth);
  // Declared outside the block because doc may point at it until the parse is done. The cached
  // prefab document stays unchanged, so the next instance can bind other values.
  Json bound;
  if (doc->contains("params") || j.contains("params")) {
    bound = BindParams(*doc, j, name, w);
    doc = &bound;
  }
  const int local = AddScope(scope);
  _prefabStack.push_back(name);
  // The empty parent label makes problems inside the prefab read from its root, in the prefab's
  // own file. The root may be an instance itself, which is how one prefab can build on another;
  // depth + 1 bounds such chains.
  auto spec = ParseObject(*doc, PrefabPath(name), local, "", depth + 1);
  _prefabStack.pop_back();
  if (!spec) return nullptr;
  // Uses the outer scope and file, since these values are written where the instance stands.
  ApplyKeys(*spec, j, w, scope, true, depth);
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!Allowed(Keys::Instance, it.key())) Fail(w, it.key(), "unknown key of a prefab instance");
  }
  if (j.contains("overrides")) ApplyOverrides(*spec, j["overrides"], w, scope, depth);
  return spec;
}

// Sharing works only if instances differ in nothing but the root fields that CopyOf copies, plus
// the id. An instance with "prefab", "id" and "transform" shares; one that adds "components" would
// change the common description, so it is expanded in full. An unknown key also leads there, and
// ParseInstance then reports it. Prefabs with params differ inside from one instance to the next.
// A null instance means a bare prefab name in a grid.
bool SceneParser::CanShare(const Json& prefab, const Json* instance, int scope, int depth) const {
  if (_describingShared || depth != 0 || scope != 0 || prefab.contains("params")) return false;
  if (!instance) return true;
  static const char* const rootKeys[] = {"prefab", "id", "name", "tag", "layer", "active", "transform"};
  for (auto it = instance->begin(); it != instance->end(); ++it) {
    if (std::find(std::begin(rootKeys), std::end(rootKeys), it.key()) == std::end(rootKeys)) return false;
  }
  return true;
}

std::unique_ptr<ObjectSpec> SceneParser::SharedInstance(const std::string& name, const Json& prefab,
                                                        const Json* instance, const Where& w, int scope, int depth) {
  const SharedPrefab& shared = SharedDescription(name, prefab, depth);
  // A null root means that describing the prefab failed; that was reported the first time, so
  // later instances drop out silently.
  if (!shared.root || !CountObjects(w, shared.objects)) return nullptr;
  auto spec = CopyOf(*shared.root);
  if (instance) ApplyKeys(*spec, *instance, w, scope, true, depth);
  return spec;
}

// Copies the root's plain fields and leaves components and children behind the shared pointer, so
// a large prefab placed many times costs one small spec for each instance. The pointer holds
// because the blueprint owns the description. The id is not copied; each instance registers its
// own.
std::unique_ptr<ObjectSpec> SceneParser::CopyOf(const ObjectSpec& root) {
  auto spec = NewSpec();
  spec->shared = &root;
  spec->name = root.name;
  spec->tag = root.tag;
  spec->layer = root.layer;
  spec->active = root.active;
  spec->position = root.position;
  spec->rotation = root.rotation;
  spec->scale = root.scale;
  return spec;
}

namespace {
// Labels here are relative to the prefab's root, which gets an empty one: its child is "Arm" and
// the child's child "Arm/Hand". They cannot name an instance, because many share them.
void MarkShared(ObjectSpec& spec, const std::string& label) {
  spec.inPrefab = true;
  spec.label = label;
  for (auto& child : spec.children) MarkShared(*child, label.empty() ? child->name : label + "/" + child->name);
}
}  // namespace

// The result is kept by name even when the root is null, so a broken prefab is described and
// reported once.
const SceneParser::SharedPrefab& SceneParser::SharedDescription(const std::string& name, const Json& prefab,
                                                                int depth) {
  auto found = _shared.find(name);
  if (found != _shared.end()) return found->second;
  // Described once: its objects count for each copy, not for the description.
  const size_t before = _bp->objectCount;
  const int local = AddScope(0);
  // While this is set CanShare refuses, so prefabs nested in this one are expanded into the
  // description and it never points at another.
  _describingShared = true;
  _prefabStack.push_back(name);
  auto root = ParseObject(prefab, PrefabPath(name), local, "", depth + 1);
  _prefabStack.pop_back();
  _describingShared = false;
  // With 40 objects counted so far and a prefab of 5, the count reaches 45, the entry keeps 5, and
  // the total goes back to 40. Each instance then adds its 5.
  SharedPrefab entry{root.get(), _bp->objectCount - before};
  _bp->objectCount = before;
  if (root) {
    MarkShared(*root, "");
    _bp->sharedPrefabs.push_back(std::move(root));
  }
  return _shared.emplace(name, entry).first->second;
}

Json SceneParser::BindParams(const Json& prefab, const Json& instance, const std::string& name, const Where& w) {
  const Json none = Json::object();
  const Json* declared = prefab.contains("params") ? &prefab["params"] : &none;
  if (!declared->is_object()) {
    Fail({PrefabPath(name), w.object}, "params", "expected a map from param name to an example value");
    // A malformed map is reported and then treated as empty, so that the rest of the prefab is
    // still checked.
    declared = &none;
  }
  const Json* given = instance.contains("params") ? &instance["params"] : &none;
  if (!given->is_object()) {
    Fail(w, "params", "expected a map from param name to value");
    given = &none;
  }
  std::vector<ParamProblem> problems;
  const Json values = BindPrefabParams(*declared, *given, problems);
  // Problems with the values are reported at the instance, those found while substituting in the
  // prefab's file.
  for (const auto& p : problems) Fail(w, p.field, p.what);
  Json out = prefab;
  // The parser has no use for the declarations any more, and a plain root that kept them would be
  // reported for an unknown key.
  out.erase("params");
  if (declared->empty()) return out;
  problems.clear();
  SubstitutePrefabParams(out, values, problems);
  for (const auto& p : problems) Fail({PrefabPath(name), w.object}, p.field, p.what);
  return out;
}

// Only keys that are present change the spec, and a bad value is reported and leaves the old one
// in place. That is what lets the same method fill a new object and lay changes over a prefab.
// With merge set, component entries may change existing components instead of adding new ones.
void SceneParser::ApplyKeys(ObjectSpec& spec, const Json& j, const Where& w, int scope, bool merge, int depth) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    if (key == "name") {
      if (v.is_string()) {
        spec.name = v.get<std::string>();
      } else {
        Fail(w, key, "expected a string");
      }
    } else if (key == "tag") {
      if (!v.is_string()) {
        Fail(w, key, "expected a tag name");
      } else if (!CurrentProject().HasTag(v.get<std::string>())) {
        Fail(w, key, "unknown tag '" + v.get<std::string>() + "' (tags are listed in project.json)");
      } else {
        spec.tag = v.get<std::string>();
      }
    } else if (key == "layer") {
      // The range is tested at 64 bits before narrowing; 4294967296 cast straight to a 32-bit int
      // would come out as 0, a valid layer. Whatever is neither an integer from 0 to 31 nor a
      // known name becomes -1.
      const int layer = v.is_number_integer() ? (v.get<int64_t>() >= 0 && v.get<int64_t>() < 32 ? v.get<int>() : -1)
                        : v.is_string()       ? CurrentProject().LayerByName(v.get<std::string>())
                                              : -1;
      if (layer < 0) {
        Fail(w, key, "unknown layer " + v.dump() + " (layer names are listed in project.json; numbers run 0 to 31)");
      } else {
        spec.layer = layer;
      }
    } else if (key == "active") {
      if (v.is_boolean()) {
        spec.active = v.get<bool>();
      } else {
        Fail(w, key, "expected true or false");
      }
    } else if (key == "transform") {
      ApplyTransform(spec, v, w);
    } else if (key == "components") {
      ApplyComponents(spec, v, w, AddSource(w.file, scope), merge);
    } else if (key == "children") {
      ParseChildren(spec, v, w, scope, depth);
    }
  }
}

// Each key replaces its whole vector and missing keys keep theirs: an instance that gives only a
// position keeps the prefab's rotation and scale.
void SceneParser::ApplyTransform(ObjectSpec& spec, const Json& j, const Where& w) {
  if (!j.is_object()) return Fail(w, "transform", "expected {\"position\", \"rotation\", \"scale\"}");
  for (auto it = j.begin(); it != j.end(); ++it) {
    Vec3* target = it.key() == "position" ? &spec.position
                   : it.key() == "rotation" ? &spec.rotation
                   : it.key() == "scale"    ? &spec.scale
                                            : nullptr;
    if (!target) {
      Fail(w, "transform." + it.key(), "unknown key (position, rotation or scale)");
    } else if (!ReadVec3(it.value(), *target)) {
      Fail(w, "transform." + it.key(), "expected [x, y, z] with finite numbers");
    }
  }
}

void SceneParser::ApplyComponents(ObjectSpec& spec, const Json& j, const Where& w, int source, bool merge) {
  if (!j.is_array()) return Fail(w, "components", "expected a list of components");
  std::map<const TypeInfo*, size_t> seen;  // entries of each type so far in this list
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& entry = j[i];
    const std::string where = fmt::format("components[{}]", i);
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      Fail(w, where, "a component is an object with \"type\": the component type's name");
      continue;
    }
    const std::string typeName = entry["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type) {
      Fail(w, where, "unknown component type '" + typeName + "'");
      continue;
    }
    if (TypeRegistry::Instance().IsAsset(type)) {
      Fail(w, where, "'" + typeName + "' is an asset type: assets live in assets/ and are named from fields");
      continue;
    }
    if (!type->create) {
      Fail(w, where, "component type '" + typeName + "' cannot be added: it is abstract");
      continue;
    }
    // On a prefab instance the n-th entry of a type changes the n-th such component, if any.
    ComponentSpec* target = nullptr;
    if (merge) {
      // Say the prefab has Light, Sound, Light and the instance lists three Lights. The first
      // wants match 0 and gets index 0, the second wants match 1 and gets index 2, and the third
      // finds no match 2 and is appended.
      size_t wanted = seen[type], n = 0;
      for (auto& c : spec.components) {
        if (c.type == type && n++ == wanted) {
          target = &c;
          break;
        }
      }
    }
    // Entries rejected above do not count, so a faulty one does not shift the matching of those
    // after it.
    ++seen[type];
    if (!target) {
      spec.components.push_back({type, std::nullopt, {}});
      // Points into the vector, so it holds only until the next component is appended; it is used
      // at once and looked up anew for each entry.
      target = &spec.components.back();
    }
    ApplyFields(*target, entry, w, source, typeName);
  }
}

// Stores values as raw JSON next to their FieldInfo, without checking them against the field's
// type. "enabled" is taken before the lookup, so it sets the component's own switch and not a
// field of that name.
void SceneParser::ApplyFields(ComponentSpec& comp, const Json& entry, const Where& w, int source,
                              const std::string& typeName) {
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type") continue;
    if (key == "enabled") {
      if (it.value().is_boolean()) {
        comp.enabled = it.value().get<bool>();
      } else {
        Fail(w, typeName + ".enabled", "expected true or false");
      }
      continue;
    }
    const FieldInfo* info = TypeRegistry::FindField(comp.type, key);
    if (!info) {
      Fail(w, typeName + "." + key, "unknown field of " + typeName);
      continue;
    }
    FieldSpec value{info, it.value(), source};
    bool replaced = false;
    for (auto& f : comp.fields) {
      // A field has one entry for each component, and a replacement takes value and source
      // together. If the prefab says 3 and the instance 5, the entry holds 5 with the instance's
      // file and scope. Values are replaced whole, not merged.
      if (f.info == info) {
        f = value;
        replaced = true;
      }
    }
    if (!replaced) comp.fields.push_back(std::move(value));
  }
}

// Adds to the children already there, so those listed on a prefab instance follow the prefab's
// own.
void SceneParser::ParseChildren(ObjectSpec& spec, const Json& j, const Where& w, int scope, int depth) {
  if (!j.is_array()) return Fail(w, "children", "expected a list of objects");
  for (const auto& child : j) {
    if (auto c = ParseObject(child, w.file, scope, w.object, depth)) spec.children.push_back(std::move(c));
  }
}

// The tree changed here belongs to this instance alone: CanShare refuses an instance with
// overrides, so no shared description is touched. A path that finds no child is reported and the
// other overrides still apply.
void SceneParser::ApplyOverrides(ObjectSpec& root, const Json& j, const Where& w, int scope, int depth) {
  if (!j.is_object()) return Fail(w, "overrides", "expected a map from child path to changes");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string field = "overrides." + it.key();
    ObjectSpec* child = FindChildSpec(root, it.key());
    if (!child) {
      Fail(w, field, "the prefab has no child '" + it.key() + "'");
      continue;
    }
    if (!it.value().is_object()) {
      Fail(w, field, "expected the changes as an object");
      continue;
    }
    const Where cw{w.file, w.object + "/" + it.key()};
    ApplyKeys(*child, it.value(), cw, scope, true, depth);
    for (auto k = it.value().begin(); k != it.value().end(); ++k) {
      if (!Allowed(Keys::Override, k.key())) Fail(cw, k.key(), "unknown key of an override");
    }
  }
}

void SceneParser::RegisterId(ObjectSpec& spec, const Json& id, const Where& w, int scope) {
  if (!id.is_string()) return Fail(w, "id", "an id is letters, digits, '_', '-' or '.'");
  RegisterId(spec, id.get_ref<const std::string&>(), w, scope);
}

void SceneParser::RegisterId(ObjectSpec& spec, const std::string& s, const Where& w, int scope) {
  if (!ValidId(s)) return Fail(w, "id", "an id is letters, digits, '_', '-' or '.'");
  // The map keeps raw pointers. They stay good when a spec is moved into its parent's list,
  // because only the owning pointer moves and not the object.
  auto& ids = _bp->scopes[static_cast<size_t>(scope)].ids;
  if (!ids.emplace(s, &spec).second) return Fail(w, "id", "duplicate id '" + s + "'");
  // Only ids of the scene scope become sceneId; an id inside a prefab is known just within its own
  // scope.
  if (scope == 0) spec.sceneId = s;
}

// Each character of a row is one cell, and the legend says what stands there. A malformed grid is
// given up at the first problem that leaves nothing to work with; lesser ones, such as an unknown
// key, are reported and reading goes on.
void SceneParser::ParseGrid(const Json& grid, const std::string& file, size_t index) {
  const std::string name = grid.is_object() && grid.contains("name") && grid["name"].is_string()
                               ? grid["name"].get<std::string>()
                               : "grid";
  const Where w{file, fmt::format("grids[{}] '{}'", index, name)};
  if (!grid.is_object()) return Fail(w, "-", "a grid is an object with \"rows\" and \"legend\"");
  for (auto it = grid.begin(); it != grid.end(); ++it) {
    static const char* const keys[] = {"name", "origin", "parent", "rows", "legend"};
    if (std::find(std::begin(keys), std::end(keys), it.key()) == std::end(keys)) Fail(w, it.key(), "unknown key of a grid");
  }
  if (!ValidId(name)) return Fail(w, "name", "a grid name is letters, digits, '_', '-' or '.'");
  Vec3 origin{0.f};
  if (grid.contains("origin") && !ReadVec3(grid["origin"], origin)) Fail(w, "origin", "expected [x, y, z]");
  ObjectSpec* parent = nullptr;
  if (grid.contains("parent")) {
    const Json& p = grid["parent"];
    const std::string ref = p.is_string() ? p.get<std::string>() : "";
    auto& ids = _bp->scopes[0].ids;
    // The length test rules out a bare "#", which names nothing. Only scope 0 is searched, so an
    // object inside a prefab cannot be a grid's parent by its inner id.
    auto found = ref.size() > 1 && ref[0] == '#' ? ids.find(ref.substr(1)) : ids.end();
    if (found == ids.end()) return Fail(w, "parent", "expected \"#id\" of an object listed in \"objects\"");
    parent = found->second;
  }
  const Json empty = Json::object();
  const Json& legend = grid.contains("legend") ? grid["legend"] : empty;
  if (!legend.is_object()) return Fail(w, "legend", "expected a map from one character to prefabs");
  const Json* shared = SharedLegend();
  for (auto it = legend.begin(); it != legend.end(); ++it) {
    // The size is in bytes, as the rows are read byte by byte too; a character that takes several
    // bytes in UTF-8 is therefore reported here.
    if (it.key().size() != 1) Fail(w, "legend." + it.key(), "legend keys are single characters");
  }
  if (!grid.contains("rows") || !grid["rows"].is_array()) return Fail(w, "rows", "expected a list of strings");
  const Json& rows = grid["rows"];
  const Where fromGrid{file, w.object};
  const Where fromShared{kLegendFile, w.object};
  for (size_t r = 0; r < rows.size(); ++r) {
    if (!rows[r].is_string()) {
      Fail(w, fmt::format("rows[{}]", r), "expected a string");
      continue;
    }
    const std::string& row = rows[r].get_ref<const std::string&>();
    for (size_t c = 0; c < row.size() && !_tooMany; ++c) {
      const std::string key(1, row[c]);
      // The grid's own entry wins over the shared legend's.
      const bool own = legend.contains(key);
      if (!own && !(shared && shared->contains(key))) {
        // A space or dot is an empty cell, but only when neither legend gives it a meaning.
        if (row[c] != ' ' && row[c] != '.') {
          Fail(w, fmt::format("rows[{}]", r), fmt::format("character '{}' at column {} is not in the legend", key, c));
        }
        continue;
      }
      // Columns run along +x and rows along -z, one unit to a cell. With the origin at (10, 0, 5),
      // column 3 of row 2 lies at (13, 0, 3). The position is in the frame of the grid's parent if
      // it has one.
      const Vec3 cell = origin + Vec3{static_cast<float>(c), 0.f, -static_cast<float>(r)};
      PlaceGridCell(own ? legend[key] : (*shared)[key], key, name, cell, static_cast<int>(c), static_cast<int>(r),
                    parent, own ? fromGrid : fromShared);
    }
  }
}

const Json* SceneParser::SharedLegend() {
  // Two optionals are nested: the outer one is empty until the file has been tried, the inner one
  // when there is no usable legend. So the file is read, and its problems reported, at most once
  // for a parser.
  if (!_sharedLegend) {
    std::optional<Json> legend;
    std::string whyNot;
    if (auto bytes = _source.Read(kLegendFile, whyNot)) {
      auto doc = ParseContentJson(*bytes, kLegendFile, _errors);
      const Where w{kLegendFile, "legend"};
      if (doc && (!doc->is_object() || !doc->contains("legend") || !(*doc)["legend"].is_object())) {
        Fail(w, "-", "the legend file is {\"legend\": {character: entry}}");
      } else if (doc) {
        for (auto it = doc->begin(); it != doc->end(); ++it) {
          if (it.key() != "legend") Fail(w, it.key(), "unknown key of the legend file");
        }
        for (auto it = (*doc)["legend"].begin(); it != (*doc)["legend"].end(); ++it) {
          if (it.key().size() != 1) Fail(w, "legend." + it.key(), "legend keys are single characters");
        }
        legend = (*doc)["legend"];
      }
    } else if (whyNot != kNoSuchFile) {
      // Only a file that does not exist is passed over; other read failures count as errors.
      Fail({kLegendFile, "legend"}, "-", whyNot);
    }
    _sharedLegend = std::move(legend);  // a folder without the file has no shared legend
  }
  return *_sharedLegend ? &**_sharedLegend : nullptr;
}

void SceneParser::PlaceGridCell(const Json& entry, const std::string& key, const std::string& gridName,
                                const Vec3& cell, int col, int row, ObjectSpec* parent, const Where& grid) {
  // A single entry is handled as a list of one. The pointer range covers both forms without
  // copying the legend's JSON for each cell.
  const Json* const items = entry.is_array() ? entry.get_ref<const Json::array_t&>().data() : &entry;
  const size_t size = entry.is_array() ? entry.size() : 1;
  // Anchors place objects that exist already; only the new objects count for the ids.
  const size_t count = static_cast<size_t>(std::count_if(items, items + size, [](const Json& i) { return !IsAnchor(i); }));
  // For a list of an anchor, "Floor" and "Crate" the count is 2, and Floor gets k = 0 and Crate k
  // = 1.
  size_t k = 0;
  for (const Json* item = items; item != items + size; ++item) {
    if (IsAnchor(*item)) {
      AddAnchor(*item, cell, parent, grid, "legend." + key);
    } else {
      PlaceGridItem(*item, gridName, cell, col, row, k++, count, parent, grid.file);
    }
  }
}

// Only checks and records the anchor; PlaceAnchors does the move after all grids are read. The
// stored cell includes the offset and is still in the frame of the grid's parent.
void SceneParser::AddAnchor(const Json& item, const Vec3& cell, ObjectSpec* gridParent, const Where& w,
                            const std::string& field) {
  for (auto it = item.begin(); it != item.end(); ++it) {
    if (it.key() != "anchor" && it.key() != "transform") Fail(w, field + "." + it.key(), "an anchor has only \"anchor\" and \"transform\"");
  }
  Vec3 offset{0.f};
  if (item.contains("transform")) {
    const Json& t = item["transform"];
    if (!t.is_object() || t.size() != 1 || !t.contains("position") || !ReadVec3(t["position"], offset)) {
      return Fail(w, field + ".transform", "an anchor's transform is {\"position\": [x, y, z]}, its offset within the cell");
    }
  }
  if (!item["anchor"].is_string()) return Fail(w, field + ".anchor", "expected \"#id\" of an object of the scene");
  _anchors.push_back({item["anchor"].get<std::string>(), cell + offset, gridParent, w, field});
}

// Puts each anchored object at its cell, in the frame of its own parent.
void SceneParser::PlaceAnchors() {
  std::map<std::string, const Anchor*> placed;
  auto& ids = _bp->scopes[0].ids;
  for (const Anchor& a : _anchors) {
    const auto found = a.ref.size() > 1 && a.ref[0] == '#' ? ids.find(a.ref.substr(1)) : ids.end();
    if (found == ids.end()) {
      Fail(a.where, a.field + ".anchor", "no object '" + a.ref + "' in the scene to put at the cell (\"#id\")");
      continue;
    }
    // The first cell wins, and later ones for the same object are reported without moving it.
    if (!placed.emplace(a.ref, &a).second) {
      Fail(a.where, a.field + ".anchor", "'" + a.ref + "' is put at two cells; an anchored object has one");
      continue;
    }
    ObjectSpec& target = *found->second;
    const ObjectSpec* parent = ParentOf(*_bp, &target);
    // With the same parent, or none on both sides, the cell already is the local position, and
    // using it directly avoids rounding through an inverse matrix.
    if (parent == a.gridParent) {
      target.position = a.cell;
    } else {
      // Goes from the grid parent's frame to the scene and from there into the frame of the
      // object's own parent. For a grid without a parent, a cell at (12, 0, 0) and an object below
      // a parent at (10, 0, 0) scaled by 2, the local x is (12 - 10) / 2 = 1.
      const Vec4 inScene = FrameOf(*_bp, a.gridParent) * Vec4(a.cell, 1.f);
      target.position = Vec3(glm::inverse(FrameOf(*_bp, parent)) * inScene);
    }
  }
}

void SceneParser::PlaceGridItem(const Json& item, const std::string& gridName, const Vec3& cell, int col, int row,
                                size_t k, size_t count, ObjectSpec* parent, const std::string& file) {
  // In grid "yard", column 3 of row 2 gives "yard_3_2" to the first new object and "yard_3_2_1" to
  // the second. The first keeps the short form, so adding more objects to a legend entry does not
  // change its id.
  const std::string id = k == 0 || count == 1 ? fmt::format("{}_{}_{}", gridName, col, row)
                                              : fmt::format("{}_{}_{}_{}", gridName, col, row, k);
  if (!item.is_string() && !item.is_object()) {
    return Fail({file, id}, "-", "a legend entry is a prefab name, an object, or a list of them");
  }
  // A bare name tries the short way first. False means that the prefab cannot be shared or the
  // name is invalid, and the code below then handles it like any other object.
  if (item.is_string() && PlaceNamedPrefab(item.get_ref<const std::string&>(), id, cell, parent, file)) return;
  // A copy, because the id and position written below belong to this cell only and the legend
  // entry serves others.
  Json obj = item.is_string() ? Json{{"prefab", item}} : item;
  // An entry that brings its own id keeps it, so using such an entry in a second cell is reported
  // as a duplicate.
  if (!obj.contains("id")) obj["id"] = id;
  // A legend entry's own position is an offset within the cell.
  Vec3 offset{0.f};
  if (obj.contains("transform") && obj["transform"].is_object() && obj["transform"].contains("position")) {
    if (!ReadVec3(obj["transform"]["position"], offset)) return Fail({file, id}, "transform.position", "expected [x, y, z]");
  }
  if (!obj.contains("transform") || !obj["transform"].is_object()) obj["transform"] = Json::object();
  const Vec3 p = cell + offset;
  obj["transform"]["position"] = Json::array({p.x, p.y, p.z});
  AddToGrid(ParseObject(obj, file, 0, parent ? parent->sceneId : "", 0), parent);
}

// Does what ParseInstance does for a shared instance, without building JSON for each cell. True
// means that the cell is dealt with, even if only by a reported problem; false means that nothing
// was placed and the caller must take the general way.
bool SceneParser::PlaceNamedPrefab(const std::string& name, const std::string& id, const Vec3& cell,
                                   ObjectSpec* parent, const std::string& file) {
  if (!AssetLoader::ValidName(name)) return false;
  // Named only when there is a problem to report: thousands of cells take this way.
  const auto where = [&] { return Where{file, parent && !parent->sceneId.empty() ? parent->sceneId + "/" + id : id}; };
  const auto cached = _prefabs.find(name);
  // Looks in the cache first because calling LoadPrefab would build the location strings for every
  // cell.
  const Json* doc = cached == _prefabs.end() ? LoadPrefab(name, where()) : cached->second ? &*cached->second : nullptr;
  if (!doc) return true;  // reported
  if (!CanShare(*doc, nullptr, 0, 0)) return false;
  const SharedPrefab& shared = SharedDescription(name, *doc, 0);
  if (!shared.root) return true;
  // Tested before adding, so that the location is built only when the limit is passed;
  // CountObjects then does the adding and the reporting.
  if (_bp->objectCount + shared.objects > kMaxSceneObjects) {
    CountObjects(where(), shared.objects);
    return true;
  }
  _bp->objectCount += shared.objects;
  auto spec = CopyOf(*shared.root);
  // Replaces the position of the prefab's root, while its rotation and scale stay as copied.
  spec->position = cell;
  // Registers directly in the usual case. When that fails, RegisterId repeats the checks just to
  // report the cause: the id is taken, or a long grid name plus "_3_2" exceeds the 200 bytes
  // allowed.
  if (ValidId(id) && _bp->scopes[0].ids.emplace(id, spec.get()).second) {
    spec->sceneId = id;
  } else {
    RegisterId(*spec, id, where(), 0);
  }
  AddToGrid(std::move(spec), parent);
  return true;
}

void SceneParser::AddToGrid(std::unique_ptr<ObjectSpec> spec, ObjectSpec* parent) {
  if (!spec) return;
  if (parent) {
    parent->children.push_back(std::move(spec));
  } else {
    _bp->roots.push_back(std::move(spec));
  }
}

// A failed load is cached as an empty entry, so a missing prefab is read once and reported at its
// first use; later uses get null without a message. Callers keep the returned pointer while nested
// prefabs are loaded, so _prefabs has to be a map whose elements stay in place as it grows.
const Json* SceneParser::LoadPrefab(const std::string& name, const Where& w) {
  auto it = _prefabs.find(name);
  if (it == _prefabs.end()) {
    std::string whyNot;
    const std::string path = PrefabPath(name);
    std::optional<Json> doc;
    if (auto bytes = _source.Read(path, whyNot)) {
      doc = ParseContentJson(*bytes, path, _errors);
      if (doc && !doc->is_object()) {
        Fail({path, name}, "-", "a prefab file is one object");
        doc.reset();
      }
    } else {
      Fail(w, "prefab", "cannot load prefab '" + name + "' (" + path + "): " + whyNot);
    }
    it = _prefabs.emplace(name, std::move(doc)).first;
  }
  return it->second ? &*it->second : nullptr;
}

// A scene id starts the path afresh: an object with the id "door" below "House" is labelled "door"
// and its child "door/Handle". Without the id, an object named "Door" would be "House/Door".
void SceneParser::Label(ObjectSpec& spec, const std::string& parentLabel) {
  spec.label = !spec.sceneId.empty() ? spec.sceneId : parentLabel.empty() ? spec.name : parentLabel + "/" + spec.name;
  for (auto& child : spec.children) Label(*child, spec.label);
}

}  // namespace tf
