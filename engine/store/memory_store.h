#pragma once
// Values kept in memory only: for tests, and the fallback when no file can be used.
#include <map>
#include <string>
#include <string_view>

#include "engine/store/key_value_store.h"

namespace tf {

// The in-memory table of values that both stores read from.
class ValueMap {
 public:
  const StoreValue* Find(std::string_view key) const;
  void Put(std::string_view key, StoreValue value);
  void Erase(std::string_view key);
  void Clear() { _values.clear(); }
  const std::map<std::string, StoreValue, std::less<>>& Entries() const { return _values; }

 private:
  std::map<std::string, StoreValue, std::less<>> _values;
};

class MemoryStore final : public KeyValueStore {
 public:
  std::string Location() const override { return "memory"; }
  bool IsPersistent() const override { return false; }

 protected:
  const StoreValue* Find(std::string_view key) const override { return _values.Find(key); }
  void Put(std::string_view key, StoreValue value) override { _values.Put(key, std::move(value)); }
  void Erase(std::string_view key) override { _values.Erase(key); }
  void EraseAll() override { _values.Clear(); }

 private:
  ValueMap _values;
};

}  // namespace tf
