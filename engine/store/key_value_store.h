#pragma once
// The persistent key-value store: typed values under string keys.
//
//   KeyValueStore& store = Store::Current();
//   store.SetInt("levelRestartCounter", 3);          // committed at once
//   bool rated = store.GetBool("ratedUs");           // absent reads as false
//
// A key holds one value of one type. Reading it as another type gives the default and reports
// the key once. Writing a key with another type replaces the value and its type.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/core/math.h"

namespace tf {

using IntBoolMap = std::map<int32_t, bool>;

// The order matches the alternatives of StoreValue.
enum class StoreType { Bool, Int, Float, String, Vec3, IntBoolMap };
using StoreValue = std::variant<bool, int32_t, float, std::string, Vec3, IntBoolMap>;

// "bool", "int32", "float", "string", "vec3", "int_bool_map": the names used on disk and in logs.
const char* StoreTypeName(StoreType type);
StoreType TypeOf(const StoreValue& value);

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  bool GetBool(std::string_view key, bool fallback = false);
  int32_t GetInt(std::string_view key, int32_t fallback = 0);
  float GetFloat(std::string_view key, float fallback = 0.f);
  std::string GetString(std::string_view key, std::string_view fallback = {});
  Vec3 GetVec3(std::string_view key, Vec3 fallback = Vec3{0.f});
  IntBoolMap GetIntBoolMap(std::string_view key, const IntBoolMap& fallback = {});

  void SetBool(std::string_view key, bool value) { Set(key, StoreValue{value}); }
  void SetInt(std::string_view key, int32_t value) { Set(key, StoreValue{value}); }
  void SetFloat(std::string_view key, float value) { Set(key, StoreValue{value}); }
  void SetString(std::string_view key, std::string_view value) { Set(key, StoreValue{std::string(value)}); }
  void SetVec3(std::string_view key, Vec3 value) { Set(key, StoreValue{value}); }
  void SetIntBoolMap(std::string_view key, const IntBoolMap& value) { Set(key, StoreValue{value}); }

  // The value as stored, whatever its type (nothing when absent): for code that moves a value
  // it cannot read aside instead of overwriting it.
  std::optional<StoreValue> GetValue(std::string_view key) const;
  void SetValue(std::string_view key, StoreValue value) { Set(key, std::move(value)); }

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Where the values live, for messages: a file path, or "memory".
  virtual std::string Location() const = 0;
  // False for a store whose values end with the process.
  virtual bool IsPersistent() const = 0;

 protected:
  // The storage a concrete store provides. Calls are serialised by the base.
  virtual const StoreValue* Find(std::string_view key) const = 0;
  virtual void Put(std::string_view key, StoreValue value) = 0;
  virtual void Erase(std::string_view key) = 0;
  virtual void EraseAll() = 0;

 private:
  void Set(std::string_view key, StoreValue value);
  template <class T>
  T Get(std::string_view key, const T& fallback, StoreType wanted);
  void ReportMismatch(std::string_view key, StoreType stored, StoreType wanted);

  mutable std::mutex _mutex;
  std::set<std::string, std::less<>> _reportedMismatches;
};

}  // namespace tf
