#pragma once
// The content ids of a world's objects ("rock1", "grid_3_2"): how scripts, bindings and state
// dumps name objects. Objects that survive a scene load keep theirs.
#include <cstdint>
#include <string>
#include <string_view>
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
  // Two sorted lists rather than maps, so that a scene's thousands of ids cost no allocation
  // each; what a build registers is appended and sorted in at the next question.
  struct Named {
    std::string id;
    Handle<Object> object;
  };
  struct IdOfObject {
    uint64_t key;
    std::string id;
  };
  void Sort() const;
  mutable std::vector<Named> _byId;       // by id, then in the order registered
  mutable std::vector<IdOfObject> _idOf;  // by object, one each (the latest id registered)
  mutable size_t _sortedIds = 0;
  mutable size_t _sortedKeys = 0;
};

}  // namespace tf
