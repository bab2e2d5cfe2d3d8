#include "engine/store/memory_store.h"

namespace tf {

const StoreValue* ValueMap::Find(std::string_view key) const {
  const auto it = _values.find(key);
  return it == _values.end() ? nullptr : &it->second;
}

void ValueMap::Put(std::string_view key, StoreValue value) {
  // Assign in place when the key exists, so rewriting a key does not allocate a new node.
  const auto it = _values.find(key);
  if (it != _values.end()) {
    it->second = std::move(value);
  } else {
    _values.emplace(std::string(key), std::move(value));
  }
}

void ValueMap::Erase(std::string_view key) {
  const auto it = _values.find(key);
  if (it != _values.end()) _values.erase(it);
}

}  // namespace tf
