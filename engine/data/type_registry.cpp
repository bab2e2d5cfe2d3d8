// The registry of component and asset types: by name, their fields, their asset operations.
#include "engine/data/type_registry.h"

#include <algorithm>

#include "engine/core/log.h"

namespace tf {

// Built on the first call, so registrars running during static initialisation find it ready
// whatever order their files start in.
TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(TypeInfo* type, bool isAsset) {
  auto [it, added] = _byName.emplace(type->name, type);
  // Adding the same TypeInfo again passes. A different one under a taken name gets no entry in
  // _isAsset either.
  if (!added && it->second != type) {
    Log::ErrorF("type registry: a second type named '{}' is ignored; content keeps the first", type->name);
    return;
  }
  _isAsset[type] = isAsset;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = _byName.find(std::string(name));
  return it == _byName.end() ? nullptr : it->second;
}

bool TypeRegistry::IsAsset(const TypeInfo* type) const {
  auto it = _isAsset.find(type);
  return it != _isAsset.end() && it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, t] : _byName) out.push_back(t);
  // The hash map has no dependable order, hence the sort.
  std::sort(out.begin(), out.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
  return out;
}

std::vector<const FieldInfo*> TypeRegistry::FieldsOf(const TypeInfo* type) {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = type; t; t = t->base) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  // The chain runs from the type up to its root, so walking it backwards puts base fields first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    out.insert(out.end(), (*it)->fields.begin(), (*it)->fields.end());
  }
  return out;
}

const FieldInfo* TypeRegistry::FindField(const TypeInfo* type, std::string_view name) {
  // Searches the other way from FieldsOf: the most derived type wins when a base has a field of
  // the same name.
  for (const TypeInfo* t = type; t; t = t->base) {
    for (const FieldInfo* f : t->fields) {
      if (f->name == name) return f;
    }
  }
  return nullptr;
}

void TypeRegistry::SetAssetFactory(const TypeInfo* type, std::function<std::shared_ptr<Asset>()> create) {
  // The entry may already exist, since TypeRegistrar describes the operations before it sets the
  // factory.
  _assets[type].create = std::move(create);
}

std::shared_ptr<Asset> TypeRegistry::CreateAsset(const TypeInfo* type) const {
  auto it = _assets.find(type);
  // Null when the type has no factory, as with an abstract class.
  return it != _assets.end() && it->second.create ? it->second.create() : nullptr;
}

void TypeRegistry::AddAssetOperation(const TypeInfo* type, AssetOperation op) {
  // Held by pointer so that results of FindAssetOperation stay valid when the vector grows.
  _assets[type].operations.push_back(std::make_unique<AssetOperation>(std::move(op)));
}

const AssetOperation* TypeRegistry::FindAssetOperation(const TypeInfo* type, std::string_view name) const {
  for (const TypeInfo* t = type; t; t = t->base) {
    auto it = _assets.find(t);
    // A type without extras does not end the search; its base may have the operation.
    if (it == _assets.end()) continue;
    for (const auto& op : it->second.operations) {
      if (op->name == name) return op.get();
    }
  }
  return nullptr;
}

// The registry keeps the record, and the raw pointer returned goes into TypeInfo::fields; growing
// the vector does not move the record itself.
const FieldInfo* FieldStore::Keep(std::unique_ptr<FieldInfo> f) {
  auto& owned = TypeRegistry::Instance()._ownedFields;
  owned.push_back(std::move(f));
  return owned.back().get();
}

}  // namespace tf
