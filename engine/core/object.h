#pragma once
// A scene object: name, tag, layer, active flag, place in the hierarchy, transform, components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace tf {

class World;

class Object final : public Entity {
 public:
  Object(World& world, std::string name);
  ~Object() override;

  World& GetWorld() const { return _world; }
  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int Layer() const { return _layer; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  Object* Parent() const { return _parent; }
  const std::vector<Object*>& Children() const { return _children; }
  // Room for this many children, for an object that others are parented to during play.
  void ReserveChildren(size_t count) { _children.reserve(count); }
  // Room for this many components (the loader knows them before it adds them).
  void ReserveComponents(size_t count) { _components.reserve(count); }
  // Re-parents; keeps the world position, rotation and scale unless told to keep the local ones.
  void SetParent(Object* parent, bool worldPositionStays = true);
  // A direct child by name, or a path of names separated by '/'.
  Object* FindChild(std::string_view path) const;
  bool IsChildOf(const Object& ancestor) const;

  // Kept when another scene loads (only meaningful on root objects).
  void SetSurvivesSceneLoad(bool survives) { _survivesLoad = survives; }
  bool SurvivesSceneLoad() const;
  bool DestroyPending() const { return _destroyPending; }

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    static_cast<Component&>(ref)._frameHooks = FrameHooksOf<T>();
    Attach(std::move(owned));
    return ref;
  }
  // Takes ownership of a component built elsewhere (the content loader).
  Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components) {
      if (c->_destroyPending) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components) {
      if (c->_destroyPending) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }
  // Depth-first, this object first; inactive children are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Object* child : _children) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents<T>(out);
    for (Object* child : _children) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  // This object, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->_parent) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  // Calls the named operation on every component of this object that offers it.
  // Returns how many components received it.
  int SendMessage(std::string_view operation, const Arg& arg = {});

 private:
  friend class World;
  friend class Transform;
  Component& Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy();
  void KeepWorldPlacement(const Vec3& worldPos, const Quat& worldRot, const Vec3& worldScale);

  World& _world;
  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _survivesLoad = false;
  bool _destroyPending = false;
  bool _inMovedList = false;
  bool _hasResting = false;  // a component of it may be resting: a move wakes it
  size_t _index = 0;  // place in the world's object list
  Object* _parent = nullptr;
  std::vector<Object*> _children;
  std::vector<std::unique_ptr<Component>> _components;
  Transform _transform{*this};
};

}  // namespace tf
