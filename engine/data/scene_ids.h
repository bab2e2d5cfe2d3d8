#pragma once
// The content ids of a world's objects ("rock1", "grid_3_2"): how scripts, bindings and state
// dumps name objects. Objects that survive a scene load keep theirs.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"

namespace tf {

class SceneIds final : public WorldModule {
 public:
  explicit SceneIds(World&) {}
  void Register(const std::string& id, Object& object);
  // Forgets destroyed objects (each scene build does, so the table does not grow across loads).
  void Prune();
  // "#id", "id", "#id/Child/Path" or "id/Child/Path"; null when absent or destroyed.
  Object* Find(std::string_view ref) const;
  // The object's id; else its nearest ancestor's id and the path below it; else its name path.
  std::string IdOf(const Object* object) const;

 private:
  static uint64_t Key(const Object& o) { return (static_cast<uint64_t>(o.Slot()) << 32) | o.Generation(); }
  std::map<std::string, std::vector<Handle<Object>>, std::less<>> _byId;
  std::unordered_map<uint64_t, std::string> _idOf;
};

}  // namespace tf
