/*
 * Answers which object has an id and which id an object has, from two lists that registration
 * appends to and the next question sorts. The size noted at the last sort tells whether entries
 * were added since, so code that removes entries must update it as well.
 */
#include "engine/data/scene_ids.h"

#include <algorithm>

namespace tf {

void SceneIds::Register(const std::string& id, Object& object) {
  _byId.push_back({id, Handle<Object>(&object)});
  _idOf.push_back({Key(object), id});
}

void SceneIds::Sort() const {
  if (_sortedIds != _byId.size()) {
    // Stable, so objects sharing an id stay in the order registered, which Find relies on.
    std::stable_sort(_byId.begin(), _byId.end(), [](const Named& a, const Named& b) { return a.id < b.id; });
    _sortedIds = _byId.size();
  }
  if (_sortedKeys != _idOf.size()) {
    std::stable_sort(_idOf.begin(), _idOf.end(), [](const IdOfObject& a, const IdOfObject& b) { return a.key < b.key; });
    // An object registered twice keeps its latest id.
    auto last = std::unique(_idOf.rbegin(), _idOf.rend(), [](const IdOfObject& a, const IdOfObject& b) {
      return a.key == b.key;
    });
    // Running backwards, unique packs the survivors at the back: keys 1, 1, 2 with ids a, b, c
    // leave b and c there, and the front is erased.
    _idOf.erase(_idOf.begin(), last.base());
    _sortedKeys = _idOf.size();
  }
}

void SceneIds::Prune() {
  // Sorting must come first: the sizes noted below would otherwise mark newly appended entries as
  // sorted.
  Sort();
  _byId.erase(std::remove_if(_byId.begin(), _byId.end(), [](const Named& n) { return !n.object.Get(); }), _byId.end());
  _idOf.erase(std::remove_if(_idOf.begin(), _idOf.end(),
                             [](const IdOfObject& e) {
                               return !EntityTable::Lookup(static_cast<uint32_t>(e.key >> 32), static_cast<uint32_t>(e.key));
                             }),
              _idOf.end());
  _sortedIds = _byId.size();
  _sortedKeys = _idOf.size();
}

Object* SceneIds::Find(std::string_view ref) const {
  if (!ref.empty() && ref.front() == '#') ref.remove_prefix(1);
  const size_t slash = ref.find('/');
  const std::string_view id = ref.substr(0, slash);
  Sort();
  auto it = std::lower_bound(_byId.begin(), _byId.end(), id,
                             [](const Named& n, std::string_view wanted) { return std::string_view(n.id) < wanted; });
  for (; it != _byId.end() && it->id == id; ++it) {
    Object* o = it->object.Get();
    // A later object with the same id can answer once an earlier one is gone or going.
    if (!o || o->DestroyPending()) continue;
    return slash == std::string_view::npos ? o : o->FindChild(ref.substr(slash + 1));
  }
  return nullptr;
}

std::string SceneIds::IdOf(const Object* object) const {
  if (!object) return {};
  Sort();
  std::string path;
  for (const Object* o = object; o; o = o->Parent()) {
    const uint64_t key = Key(*o);
    auto it = std::lower_bound(_idOf.begin(), _idOf.end(), key, [](const IdOfObject& e, uint64_t k) { return e.key < k; });
    // For Hand under Arm under "rock1", the path grows to "Arm/Hand" before this returns
    // "rock1/Arm/Hand".
    if (it != _idOf.end() && it->key == key) return path.empty() ? it->id : it->id + "/" + path;
    path = path.empty() ? o->Name() : o->Name() + "/" + path;
  }
  return path;
}

}  // namespace tf
