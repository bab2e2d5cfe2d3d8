#include "engine/data/scene_ids.h"

#include <algorithm>

namespace tf {

void SceneIds::Register(const std::string& id, Object& object) {
  _byId[id].emplace_back(&object);
  _idOf[Key(object)] = id;
}

void SceneIds::Prune() {
  for (auto it = _byId.begin(); it != _byId.end();) {
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<Object>& h) { return !h.Get(); }), list.end());
    it = list.empty() ? _byId.erase(it) : std::next(it);
  }
  for (auto it = _idOf.begin(); it != _idOf.end();) {
    const uint32_t slot = static_cast<uint32_t>(it->first >> 32);
    const uint32_t generation = static_cast<uint32_t>(it->first);
    if (!EntityTable::Lookup(slot, generation)) {
      it = _idOf.erase(it);
    } else {
      ++it;
    }
  }
}

Object* SceneIds::Find(std::string_view ref) const {
  if (!ref.empty() && ref.front() == '#') ref.remove_prefix(1);
  const size_t slash = ref.find('/');
  const std::string_view id = ref.substr(0, slash);
  auto it = _byId.find(id);
  if (it == _byId.end()) return nullptr;
  for (const auto& h : it->second) {
    Object* o = h.Get();
    if (!o || o->DestroyPending()) continue;
    return slash == std::string_view::npos ? o : o->FindChild(ref.substr(slash + 1));
  }
  return nullptr;
}

std::string SceneIds::IdOf(const Object* object) const {
  if (!object) return {};
  std::string path;
  for (const Object* o = object; o; o = o->Parent()) {
    auto it = _idOf.find(Key(*o));
    if (it != _idOf.end()) return path.empty() ? it->second : it->second + "/" + path;
    path = path.empty() ? o->Name() : o->Name() + "/" + path;
  }
  return path;
}

}  // namespace tf
