/*
 * Turns JSON asset files into shared objects and keeps the finished ones in a map keyed by name. A
 * request runs through an AssetLoader, which collects new assets in its own map; they reach the
 * library only through CommitTo. While LoadFile reads the fields, AssetFieldContext sends
 * references to other assets back into Get, so a whole tree of assets loads depth first. The error
 * list is shared along that path, and LoadFile judges success by whether the list has grown.
 */
#include "engine/data/asset_library.h"

#include <algorithm>

#include "engine/core/content_path.h"
#include "engine/data/type_registry.h"

namespace tf {

std::shared_ptr<Asset> AssetLibrary::Find(std::string_view name) const {
  auto it = _assets.find(name);
  return it == _assets.end() ? nullptr : it->second;
}

// Replaces an asset already stored under the same name; whoever holds the old pointer keeps the
// old object alive. Null is ignored.
void AssetLibrary::Add(std::shared_ptr<Asset> asset) {
  if (asset) _assets[asset->Name()] = std::move(asset);
}

// If the named asset fails, the loader is dropped along with any referenced assets that did load,
// so the library stays unchanged.
std::shared_ptr<Asset> AssetLibrary::Load(const std::string& name, ContentSource& source, ContentErrors& errors) {
  if (auto found = Find(name)) return found;
  AssetLoader loader(this, source, errors);
  auto asset = loader.Get(name);
  if (asset) loader.CommitTo(*this);
  return asset;
}

// The name becomes part of a path in PathOf, so it must stay below assets/. "ui/Button 1" passes;
// "/a", ".a" and "a/../b" fail, and so does "a..b", because two dots in a row are refused
// anywhere. The empty test comes first because front() needs a character.
bool AssetLoader::ValidName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '/' || name.front() == '.') return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == ' ' || c == '.' || c == '/';
    if (!ok) return false;
  }
  return name.find("..") == std::string_view::npos;
}

namespace {
// Assets live outside scenes: they may name other assets but no scene object.
class AssetFieldContext final : public FieldContext {
 public:
  AssetFieldContext(AssetLoader& loader, ContentErrors& errors, std::string file, std::string object)
      : _loader(loader), _errors(errors), _file(std::move(file)), _object(std::move(object)) {}
  void SetField(std::string field) { _field = std::move(field); }
  Object* FindObject(std::string_view) override { return nullptr; }
  std::shared_ptr<Asset> FindAsset(std::string_view name, const TypeInfo*) override {
    return _loader.Get(std::string(name));
  }
  std::string ResolvePath(std::string_view relative) override {
    auto p = ResolveContentPath(relative);
    return p ? *p : std::string();
  }
  // Each report lengthens the shared error list, which is what makes LoadFile reject the asset.
  void Fail(std::string_view what) override { _errors.Add(_file, _object, _field, std::string(what)); }

 private:
  AssetLoader& _loader;
  ContentErrors& _errors;
  std::string _file, _object, _field;
};
}  // namespace

std::shared_ptr<Asset> AssetLoader::Get(const std::string& name) {
  if (_library) {
    if (auto found = _library->Find(name)) return found;
  }
  if (auto it = _loaded.find(name); it != _loaded.end()) return it->second;
  if (_failed.count(name)) return nullptr;  // reported once
  // If A names B and B names A, the chain is [A, B] when A is asked for again. The error is filed
  // against B, the last in the chain, as the one holding the closing reference.
  if (std::find(_loading.begin(), _loading.end(), name) != _loading.end()) {
    _errors.Add(PathOf(_loading.back()), _loading.back(), "-", "assets refer to each other in a cycle through '" + name + "'");
    return nullptr;
  }
  // The name must be on the chain while LoadFile runs, since that is when nested Get calls look
  // for it.
  _loading.push_back(name);
  auto asset = LoadFile(name);
  _loading.pop_back();
  if (asset) {
    _loaded[name] = asset;
  } else {
    _failed[name] = true;
  }
  return asset;
}

std::shared_ptr<Asset> AssetLoader::LoadFile(const std::string& name) {
  if (!ValidName(name)) {
    _errors.Add("assets", name, "-", "'" + name + "' is not a valid asset name");
    return nullptr;
  }
  const std::string file = PathOf(name);
  std::string whyNot;
  auto bytes = _source.Read(file, whyNot);
  if (!bytes) {
    _errors.Add(file, name, "-", "cannot load asset: " + whyNot);
    return nullptr;
  }
  // Taken before parsing, so errors from nested assets count too: with 2 errors here and 3 at the
  // end, this asset is rejected.
  const size_t before = _errors.Size();
  auto doc = ParseContentJson(*bytes, file, _errors);
  if (!doc) return nullptr;
  if (!doc->is_object() || !doc->contains("type") || !(*doc)["type"].is_string()) {
    _errors.Add(file, name, "type", "an asset file is an object with \"type\": the asset type's name");
    return nullptr;
  }
  const std::string typeName = (*doc)["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
  if (!type || !TypeRegistry::Instance().IsAsset(type)) {
    _errors.Add(file, name, "type", type ? "'" + typeName + "' is a component type, not an asset type"
                                         : "unknown asset type '" + typeName + "'");
    return nullptr;
  }
  std::shared_ptr<Asset> asset = TypeRegistry::Instance().CreateAsset(type);
  if (!asset) {
    _errors.Add(file, name, "type", "asset type '" + typeName + "' cannot be created (abstract)");
    return nullptr;
  }
  // Uses the requested name, so the key Add takes from Name() matches the one in _loaded.
  asset->SetName(name);
  AssetFieldContext ctx(*this, _errors, file, name);
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    if (it.key() == "type") continue;
    const FieldInfo* field = TypeRegistry::FindField(type, it.key());
    // Set before the null check so that the unknown-field report names this key. The loop then
    // carries on, so one pass reports the other bad fields as well.
    ctx.SetField(it.key());
    if (!field) {
      ctx.Fail("unknown field of " + typeName);
      continue;
    }
    field->read(static_cast<void*>(asset.get()), it.value(), ctx);
  }
  return _errors.Size() == before ? asset : nullptr;
}

// Empties the loader's map. Until the caller adds these assets to the library, another Get for one
// of the names reads its file again and makes a second object.
std::vector<std::shared_ptr<Asset>> AssetLoader::TakeLoaded() {
  std::vector<std::shared_ptr<Asset>> out;
  for (auto& [name, asset] : _loaded) out.push_back(asset);
  _loaded.clear();
  return out;
}

void AssetLoader::CommitTo(AssetLibrary& library) {
  for (auto& [name, asset] : _loaded) library.Add(asset);
  _loaded.clear();
}

}  // namespace tf
