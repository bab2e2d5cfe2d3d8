#include "engine/data/scene_loader.h"

#include <algorithm>

#include "engine/core/content_path.h"
#include "engine/core/log.h"
#include "engine/data/asset_library.h"
#include "engine/data/scene_blueprint.h"
#include "engine/data/scene_ids.h"
#include "engine/data/scene_parser.h"
#include "engine/data/scene_rules.h"

namespace tf {

namespace {
class NoIds final : public StateContext {
 public:
  std::string IdOf(const Object*) const override { return {}; }
};

// Creates the objects of a blueprint, then reads every field: references are resolved only once
// the whole scene exists. The copies of a shared prefab description are built from it; the
// scratch build reads such a description at its first copy only and makes the later copies
// bare (their object alone), filling one in only when a reference reaches into it.
class SceneBuilder final : public FieldContext {
 public:
  SceneBuilder(World& world, const SceneBlueprint& bp, AssetLoader& assets, ContentErrors& errors, bool scratch)
      : _world(world), _bp(bp), _assets(assets), _errors(errors), _scratch(scratch) {}

  std::vector<Handle<Object>> Build() {
    _made.assign(_bp.specCount, nullptr);
    if (_scratch) _state.assign(_bp.specCount, kWhole);
    std::vector<Handle<Object>> roots;
    roots.reserve(_bp.roots.size());
    for (const auto& root : _bp.roots) roots.emplace_back(&Create(*root, nullptr, true));
    for (const auto& root : _bp.roots) ReadFields(*root, *_made[root->serial]);
    if (_scratch) {
      RestoreStatics();
      for (const auto& root : _bp.roots) CheckRules(*root, *_made[root->serial]);
    }
    return roots;
  }

  void RegisterIds(SceneIds& ids) const {
    for (const auto& root : _bp.roots) RegisterIds(ids, *root);
  }

  Object* FindObject(std::string_view ref) override {
    if (ref.size() < 2 || ref.front() != '#') return nullptr;
    ref.remove_prefix(1);
    const size_t slash = ref.find('/');
    const std::string_view id = ref.substr(0, slash);
    for (int s = _source ? _source->scope : 0; s >= 0; s = _bp.scopes[static_cast<size_t>(s)].parent) {
      const auto& ids = _bp.scopes[static_cast<size_t>(s)].ids;
      auto it = ids.find(id);
      if (it == ids.end()) continue;
      const ObjectSpec& spec = *it->second;
      Object* o = ObjectOf(spec);
      if (!o || slash == std::string_view::npos) return o;
      return _scratch ? FindBelow(spec, *o, ref.substr(slash + 1)) : o->FindChild(ref.substr(slash + 1));
    }
    return nullptr;
  }

  std::shared_ptr<Asset> FindAsset(std::string_view name, const TypeInfo*) override {
    return _assets.Get(std::string(name));
  }

  std::string ResolvePath(std::string_view relative) override {
    auto p = ResolveContentPath(relative);
    return p ? *p : std::string();
  }

  World* SceneWorld() override { return &_world; }

  void Fail(std::string_view what) override {
    const std::string field = _field ? _fieldType->name + "." + _field->name : "-";
    _errors.Add(_source ? _source->file : _bp.file, Label(), field, std::string(what));
  }

 private:
  enum State : uint8_t { kWhole, kBare, kFilled };
  // The copy of a shared description whose fields are being read.
  struct Copy {
    const ObjectSpec* spec = nullptr;
    Object* object = nullptr;
  };

  Object& Create(const ObjectSpec& spec, Object* parent, bool counted) {
    Object& o = _world.CreateObject(spec.name, parent);
    if (!spec.inPrefab) _made[spec.serial] = &o;
    o.SetTag(spec.tag);
    o.SetLayer(spec.layer);
    Transform& t = o.GetTransform();
    t.SetLocalPosition(spec.position);
    t.SetLocalEulerAngles(spec.rotation);
    t.SetLocalScale(spec.scale);
    if (_scratch && counted && spec.shared && spec.children.empty() && Contains(_checked, spec.shared)) {
      _state[spec.serial] = kBare;
    } else {
      if (_scratch && spec.shared) _checked.push_back(spec.shared);
      AddParts(spec, o, counted);
      for (const auto& child : spec.children) Create(*child, &o, counted);
    }
    // Last, so that the subtree is complete when it turns inactive.
    if (!spec.active) o.SetActive(false);
    return o;
  }

  // The components and the shared children of an object (for a copy, its description's).
  void AddParts(const ObjectSpec& spec, Object& o, bool counted) {
    const ObjectSpec& body = spec.shared ? *spec.shared : spec;
    o.ReserveComponents(body.components.size());
    for (const auto& c : body.components) {
      Component* comp = c.type->create(o);
      if (comp && c.enabled) comp->SetEnabled(*c.enabled);
      if (counted) _components.push_back(comp);
    }
    if (spec.shared) {
      for (const auto& child : body.children) Create(*child, &o, counted);
    }
  }

  bool IsBare(const ObjectSpec& spec) const { return _scratch && !spec.inPrefab && _state[spec.serial] == kBare; }
  // A later copy in the scratch build, bare or filled in: its description was read at the first.
  bool ReadElsewhere(const ObjectSpec& spec) const { return _scratch && !spec.inPrefab && _state[spec.serial] != kWhole; }

  // While a copy is read, its prefab's parts are named and found in that copy.
  class AsCopy {
   public:
    AsCopy(SceneBuilder& b, const ObjectSpec& spec, Object& o) : _b(b), _outer(b._copy), _copy{&spec, &o} {
      if (spec.shared) _b._copy = &_copy;
    }
    ~AsCopy() { _b._copy = _outer; }
    AsCopy(const AsCopy&) = delete;
    AsCopy& operator=(const AsCopy&) = delete;

   private:
    SceneBuilder& _b;
    const Copy* _outer;
    Copy _copy;
  };

  Object& ChildObject(const ObjectSpec& child, Object& parent, size_t index) const {
    return child.inPrefab ? *parent.Children()[index] : *_made[child.serial];
  }

  void ReadFields(const ObjectSpec& spec, Object& o) {
    // A later copy is read only where its first one had problems, so that each is reported.
    const bool later = ReadElsewhere(spec);
    if (later) {
      if (!Contains(_fieldProblems, spec.shared)) return;
      if (IsBare(spec)) Fill(spec, o);
    }
    const bool outerDirect = _direct;
    _direct = _direct || later;  // its components were never listed: take them from the object
    const size_t before = _errors.Size();
    size_t i = 0;
    {
      AsCopy copy(*this, spec, o);
      const ObjectSpec& body = spec.shared ? *spec.shared : spec;
      _object = &spec;
      for (size_t k = 0; k < body.components.size(); ++k) {
        const ComponentSpec& c = body.components[k];
        Component* target = !_direct                       ? _components[_nextComponent++]
                            : k < o.Components().size() ? o.Components()[k].get()
                                                         : nullptr;
        for (const auto& f : c.fields) {
          _source = &_bp.sources[static_cast<size_t>(f.source)];
          _fieldType = c.type;
          _field = f.info;
          if (_scratch && f.info->isStatic) SaveStatic(f.info);
          if (target) f.info->read(static_cast<void*>(target), f.value, *this);
        }
      }
      _source = nullptr;
      _field = nullptr;
      if (spec.shared) {
        for (const auto& child : body.children) ReadFields(*child, ChildObject(*child, o, i++));
      }
    }
    if (_scratch && spec.shared && !later && _errors.Size() != before) _fieldProblems.push_back(spec.shared);
    for (const auto& child : spec.children) ReadFields(*child, ChildObject(*child, o, i++));
    _direct = outerDirect;
  }

  void CheckRules(const ObjectSpec& spec, Object& o) {
    const bool later = ReadElsewhere(spec);
    if (later) {
      if (!Contains(_ruleProblems, spec.shared)) return;
      if (IsBare(spec)) Fill(spec, o);
    }
    const size_t before = _errors.Size();
    size_t i = 0;
    {
      AsCopy copy(*this, spec, o);
      if (!SceneRules::All().empty()) {
        _problems.clear();
        for (const SceneRule& rule : SceneRules::All()) rule(o, _problems);
        _object = &spec;
        for (const auto& p : _problems) _errors.Add(_bp.file, Label(), p.field, p.what);
      }
      if (spec.shared) {
        for (const auto& child : spec.shared->children) CheckRules(*child, ChildObject(*child, o, i++));
      }
    }
    if (spec.shared && !later && _errors.Size() != before) _ruleProblems.push_back(spec.shared);
    for (const auto& child : spec.children) CheckRules(*child, ChildObject(*child, o, i++));
  }

  static bool Contains(const std::vector<const ObjectSpec*>& list, const ObjectSpec* description) {
    return std::find(list.begin(), list.end(), description) != list.end();
  }

  void RegisterIds(SceneIds& ids, const ObjectSpec& spec) const {
    if (!spec.sceneId.empty() && _made[spec.serial]) ids.Register(spec.sceneId, *_made[spec.serial]);
    for (const auto& child : spec.children) RegisterIds(ids, *child);
  }

  // How messages name the object being read: a part of a shared description by its copy.
  std::string Label() const {
    if (!_object) return "-";
    if (!_object->inPrefab || !_copy) return _object->label;
    return _object->label.empty() ? _copy->spec->label : _copy->spec->label + "/" + _object->label;
  }

  // The object made for a description: a part of a shared one is the part of the copy being read.
  Object* ObjectOf(const ObjectSpec& spec) {
    if (spec.inPrefab) return _copy ? PartOfCopy(*_copy->spec->shared, *_copy->object, spec) : nullptr;
    Object* o = spec.serial < _made.size() ? _made[spec.serial] : nullptr;
    if (o && IsBare(spec)) Fill(spec, *o);
    return o;
  }

  static Object* PartOfCopy(const ObjectSpec& description, Object& object, const ObjectSpec& wanted) {
    if (&description == &wanted) return &object;
    for (size_t i = 0; i < description.children.size(); ++i) {
      if (Object* found = PartOfCopy(*description.children[i], *object.Children()[i], wanted)) return found;
    }
    return nullptr;
  }

  // A bare copy gets its parts once a reference reaches it; their fields were read at the first copy.
  void Fill(const ObjectSpec& spec, Object& o) {
    _state[spec.serial] = kFilled;
    AddParts(spec, o, false);
  }

  // Object::FindChild for the scratch build, walking the descriptions (a bare copy has no
  // children yet). Children are in build order: a copy's shared ones, then its own.
  Object* FindBelow(const ObjectSpec& from, Object& object, std::string_view path) {
    const ObjectSpec* spec = &from;
    Object* o = &object;
    while (!path.empty()) {
      const size_t slash = path.find('/');
      const std::string_view part = path.substr(0, slash);
      if (IsBare(*spec)) Fill(*spec, *o);
      const ObjectSpec* next = nullptr;
      size_t i = 0;
      const auto look = [&](const std::vector<std::unique_ptr<ObjectSpec>>& children) {
        for (const auto& child : children) {
          if (next) return;
          if (child->name == part) {
            next = child.get();
          } else {
            ++i;
          }
        }
      };
      if (spec->shared) look(spec->shared->children);
      look(spec->children);
      if (!next) return nullptr;
      o = &ChildObject(*next, *o, i);
      spec = next;
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    if (IsBare(*spec)) Fill(*spec, *o);
    return o;
  }

  // The scratch build must leave process-wide values as they were.
  void SaveStatic(const FieldInfo* info) {
    for (const auto& [f, v] : _statics) {
      if (f == info) return;
    }
    _statics.emplace_back(info, info->write(nullptr, NoIds{}));
  }
  void RestoreStatics() {
    ContentErrors ignored;
    AssetLoader none(nullptr, DiskContentSource(), ignored);
    SceneBuilder quiet(_world, _bp, none, ignored, false);
    for (auto it = _statics.rbegin(); it != _statics.rend(); ++it) it->first->read(nullptr, it->second, quiet);
  }

  World& _world;
  const SceneBlueprint& _bp;
  AssetLoader& _assets;
  ContentErrors& _errors;
  bool _scratch;
  std::vector<Object*> _made;  // by serial; parts of shared descriptions are found through their copy
  std::vector<State> _state;   // scratch build: by serial
  std::vector<const ObjectSpec*> _checked;  // shared descriptions with a first copy (scratch build)
  std::vector<const ObjectSpec*> _fieldProblems;  // ... whose first copy had problems in its fields
  std::vector<const ObjectSpec*> _ruleProblems;   // ... or broke a scene rule
  bool _direct = false;
  std::vector<Component*> _components;  // in creation order, as ReadFields walks them
  size_t _nextComponent = 0;
  const ObjectSpec* _object = nullptr;
  const Copy* _copy = nullptr;
  const SpecSource* _source = nullptr;
  const TypeInfo* _fieldType = nullptr;
  const FieldInfo* _field = nullptr;
  std::vector<std::pair<const FieldInfo*, Json>> _statics;
  std::vector<SceneRuleProblem> _problems;
};

}  // namespace

PreparedScene::PreparedScene() = default;
PreparedScene::~PreparedScene() = default;
const std::string& PreparedScene::Name() const { return _blueprint->name; }
const std::string& PreparedScene::File() const { return _blueprint->file; }

std::unique_ptr<PreparedScene> PrepareScene(World& world, std::string_view bytes, const std::string& file,
                                            ContentSource& source, ContentErrors& errors) {
  const size_t before = errors.Size();
  SceneParser parser(source, errors);
  auto bp = parser.Parse(bytes, file);
  if (!bp) return nullptr;
  // Even after problems in the file's shape, the scratch build runs: it finds the problems in
  // field values of the parts that did read.
  AssetLoader assets(world.FindModule<AssetLibrary>(), source, errors);
  {
    // The scratch world never wakes anything; tearing it down runs no hooks.
    World scratch;
    scratch.SuspendAwake();
    SceneBuilder builder(scratch, *bp, assets, errors, true);
    builder.Build();
  }
  if (errors.Size() != before) return nullptr;
  auto prepared = std::make_unique<PreparedScene>();
  prepared->_blueprint = std::move(bp);
  prepared->_assets = assets.TakeLoaded();
  return prepared;
}

LoadedScene BuildScene(World& world, PreparedScene& scene) {
  AssetLibrary& library = world.GetModule<AssetLibrary>();
  for (auto& asset : scene._assets) {
    if (!library.Find(asset->Name())) library.Add(asset);
  }
  scene._assets.clear();
  const SceneBlueprint& bp = *scene._blueprint;
  ContentErrors errors;
  MemoryContent nothing;  // every asset is in the library by now
  AssetLoader assets(&library, nothing, errors);
  SceneBuilder builder(world, bp, assets, errors, false);
  LoadedScene loaded;
  loaded.name = bp.name;
  loaded.file = bp.file;
  loaded.roots = builder.Build();
  SceneIds& ids = world.GetModule<SceneIds>();
  ids.Prune();
  builder.RegisterIds(ids);
  // The checked build found nothing; anything here would be a loader fault, so say so loudly.
  errors.Log();
  return loaded;
}

bool LoadSceneAdditive(World& world, std::string_view bytes, const std::string& file, ContentSource& source,
                       ContentErrors& errors, LoadedScene* out) {
  auto prepared = PrepareScene(world, bytes, file, source, errors);
  if (!prepared) return false;
  world.SuspendAwake();
  LoadedScene loaded = BuildScene(world, *prepared);
  world.ResumeAwake();
  if (out) *out = std::move(loaded);
  return true;
}

}  // namespace tf
