#include "engine/data/scene_loader.h"

#include <unordered_map>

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
// the whole scene exists.
class SceneBuilder final : public FieldContext {
 public:
  SceneBuilder(World& world, const SceneBlueprint& bp, AssetLoader& assets, ContentErrors& errors, bool scratch)
      : _world(world), _bp(bp), _assets(assets), _errors(errors), _scratch(scratch) {}

  std::vector<Handle<Object>> Build() {
    std::vector<Handle<Object>> roots;
    for (const auto& root : _bp.roots) roots.emplace_back(&Create(*root, nullptr));
    for (const auto& root : _bp.roots) ReadFields(*root);
    if (_scratch) {
      RestoreStatics();
      for (const auto& root : _bp.roots) CheckRules(*root);
    }
    return roots;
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
      auto made = _made.find(it->second);
      if (made == _made.end()) return nullptr;
      return slash == std::string_view::npos ? made->second : made->second->FindChild(ref.substr(slash + 1));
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
    _errors.Add(_source ? _source->file : _bp.file, _object ? _object->label : "-", _field, std::string(what));
  }

  const std::unordered_map<const ObjectSpec*, Object*>& Made() const { return _made; }

 private:
  Object& Create(const ObjectSpec& spec, Object* parent) {
    Object& o = _world.CreateObject(spec.name, parent);
    _made[&spec] = &o;
    o.SetTag(spec.tag);
    o.SetLayer(spec.layer);
    Transform& t = o.GetTransform();
    t.SetLocalPosition(spec.position);
    t.SetLocalEulerAngles(spec.rotation);
    t.SetLocalScale(spec.scale);
    for (const auto& c : spec.components) {
      Component* comp = c.type->create(o);
      if (comp && c.enabled) comp->SetEnabled(*c.enabled);
      _components.push_back(comp);
    }
    for (const auto& child : spec.children) Create(*child, &o);
    // Last, so that the subtree is complete when it turns inactive.
    if (!spec.active) o.SetActive(false);
    return o;
  }

  void ReadFields(const ObjectSpec& spec) {
    _object = &spec;
    for (const auto& c : spec.components) {
      Component* target = _components[_nextComponent++];
      for (const auto& f : c.fields) {
        _source = &_bp.sources[static_cast<size_t>(f.source)];
        _field = c.type->name + "." + f.info->name;
        if (_scratch && f.info->isStatic) SaveStatic(f.info);
        if (target) f.info->read(static_cast<void*>(target), f.value, *this);
      }
    }
    _source = nullptr;
    _field = "-";
    for (const auto& child : spec.children) ReadFields(*child);
  }

  void CheckRules(const ObjectSpec& spec) {
    auto made = _made.find(&spec);
    if (made != _made.end() && !SceneRules::All().empty()) {
      _problems.clear();
      for (const SceneRule& rule : SceneRules::All()) rule(*made->second, _problems);
      for (const auto& p : _problems) _errors.Add(_bp.file, spec.label, p.field, p.what);
    }
    for (const auto& child : spec.children) CheckRules(*child);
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
  std::unordered_map<const ObjectSpec*, Object*> _made;
  std::vector<Component*> _components;  // in creation order, as ReadFields walks them
  size_t _nextComponent = 0;
  const ObjectSpec* _object = nullptr;
  const SpecSource* _source = nullptr;
  std::string _field = "-";
  std::vector<std::pair<const FieldInfo*, Json>> _statics;
  std::vector<SceneRuleProblem> _problems;
};

void RegisterIds(SceneIds& ids, const ObjectSpec& spec, const std::unordered_map<const ObjectSpec*, Object*>& made) {
  auto it = made.find(&spec);
  if (it == made.end()) return;
  if (!spec.sceneId.empty()) ids.Register(spec.sceneId, *it->second);
  for (const auto& child : spec.children) RegisterIds(ids, *child, made);
}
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
  for (const auto& root : bp.roots) RegisterIds(ids, *root, builder.Made());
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
