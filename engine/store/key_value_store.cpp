/*
 * Puts one lock and one type check in front of the storage that a derived store supplies. The
 * typed getters share Get, which looks the key up, tests the held type and falls back to the
 * caller's default; writes go through Set into the derived Put. The mutex is not recursive, so
 * Find, Put, Erase and EraseAll run with it held and must not call the public methods.
 */
#include "engine/store/key_value_store.h"

#include "engine/core/log.h"

namespace tf {

const char* StoreTypeName(StoreType type) {
  switch (type) {
    case StoreType::Bool: return "bool";
    case StoreType::Int: return "int32";
    case StoreType::Float: return "float";
    case StoreType::String: return "string";
    case StoreType::Vec3: return "vec3";
    case StoreType::IntBoolMap: return "int_bool_map";
  }
  return "unknown";
}

// Relies on StoreType and the variant listing their types in the same order: a held float has
// index 2, which is StoreType::Float. A new type must take the same place in both.
StoreType TypeOf(const StoreValue& value) { return static_cast<StoreType>(value.index()); }

template <class T>
T KeyValueStore::Get(std::string_view key, const T& fallback, StoreType wanted) {
  std::lock_guard lock(_mutex);
  const StoreValue* value = Find(key);
  if (!value) return fallback;
  if (const T* typed = std::get_if<T>(value)) return *typed;
  ReportMismatch(key, TypeOf(*value), wanted);
  return fallback;
}

// Runs inside Get with the mutex held, which also guards the set of reported keys.
void KeyValueStore::ReportMismatch(std::string_view key, StoreType stored, StoreType wanted) {
  // Once per key: a reader in a per-frame step would otherwise fill the log.
  if (!_reportedMismatches.emplace(key).second) return;
  Log::ErrorF("Store: key \"{}\" holds a {} value but was read as {}; the default is used", key,
              StoreTypeName(stored), StoreTypeName(wanted));
}

bool KeyValueStore::GetBool(std::string_view key, bool fallback) { return Get(key, fallback, StoreType::Bool); }

int32_t KeyValueStore::GetInt(std::string_view key, int32_t fallback) { return Get(key, fallback, StoreType::Int); }

float KeyValueStore::GetFloat(std::string_view key, float fallback) { return Get(key, fallback, StoreType::Float); }

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) {
  return Get(key, std::string(fallback), StoreType::String);
}

Vec3 KeyValueStore::GetVec3(std::string_view key, Vec3 fallback) { return Get(key, fallback, StoreType::Vec3); }

IntBoolMap KeyValueStore::GetIntBoolMap(std::string_view key, const IntBoolMap& fallback) {
  return Get(key, fallback, StoreType::IntBoolMap);
}

void KeyValueStore::Set(std::string_view key, StoreValue value) {
  std::lock_guard lock(_mutex);
  Put(key, std::move(value));
}

std::optional<StoreValue> KeyValueStore::GetValue(std::string_view key) const {
  std::lock_guard lock(_mutex);
  const StoreValue* value = Find(key);
  if (!value) return std::nullopt;
  // Copied before the lock is released, since a later write could change or free what Find points
  // at.
  return *value;
}

bool KeyValueStore::HasKey(std::string_view key) const {
  std::lock_guard lock(_mutex);
  return Find(key) != nullptr;
}

void KeyValueStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(_mutex);
  Erase(key);
}

void KeyValueStore::DeleteAll() {
  std::lock_guard lock(_mutex);
  EraseAll();
}

}  // namespace tf
