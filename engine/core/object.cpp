/*
 * Keeps an object's place in the hierarchy, its cached active state and its list of components
 * consistent. Changes are made here first and then reported to the world. An object owns its
 * components, while parent and child links are plain pointers without ownership. The active state
 * is cached per object and pushed down to the children whenever a flag or a parent changes.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace tf {

Object::Object(World& world, std::string name) : _world(world), _name(std::move(name)) {}

Object::~Object() = default;

void Object::SetLayer(int layer) {
  layer = std::clamp(layer, 0, 31);
  if (layer == _layer) return;
  _layer = layer;
  _world.NoteMoved(*this);  // contacts depend on layers: let physics look again
}

void Object::SetActive(bool active) {
  if (_activeSelf == active) return;
  const bool was = _activeInHierarchy;
  _activeSelf = active;
  RefreshActiveInHierarchy();
  // The old state goes along because the hierarchy state may not have changed: under an inactive
  // parent it is false before and after.
  _world.ActivationChanged(*this, was);
}

void Object::RefreshActiveInHierarchy() {
  _activeInHierarchy = _activeSelf && (!_parent || _parent->_activeInHierarchy);
  // Children read this object's cached flag, so it must be updated before the recursion.
  for (Object* child : _children) child->RefreshActiveInHierarchy();
}

bool Object::SurvivesSceneLoad() const {
  for (const Object* o = this; o; o = o->_parent) {
    if (o->_survivesLoad) return true;
  }
  return false;
}

bool Object::IsChildOf(const Object& ancestor) const {
  for (const Object* o = _parent; o; o = o->_parent) {
    if (o == &ancestor) return true;
  }
  return false;
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
  // Accepting the object itself or one of its descendants would close a loop, and upward walks
  // such as IsChildOf would never end.
  if (parent == _parent || parent == this || (parent && parent->IsChildOf(*this))) return;
  // Taken while the old parent is still linked; KeepWorldPlacement turns these values into local
  // ones under the new parent.
  const Vec3 worldPos = _transform.Position();
  const Quat worldRot = _transform.Rotation();
  const Vec3 worldScale = _transform.LossyScale();
  const bool was = _activeInHierarchy;

  if (_parent) {
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  _parent = parent;
  if (parent) parent->_children.push_back(this);

  if (worldPositionStays) KeepWorldPlacement(worldPos, worldRot, worldScale);
  _transform.MarkDirty();
  RefreshActiveInHierarchy();
  if (was != _activeInHierarchy) _world.ActivationChanged(*this, was);
}

void Object::KeepWorldPlacement(const Vec3& worldPos, const Quat& worldRot, const Vec3& worldScale) {
  Transform& t = _transform;
  if (!_parent) {
    t._localPosition = worldPos;
    t._localRotation = worldRot;
    t._localScale = worldScale;
    return;
  }
  const Transform& p = _parent->_transform;
  const Vec3 parentScale = p.LossyScale();
  // A parent squashed to nothing along an axis cannot be inverted there: keep the world values.
  bool degenerate = false;
  for (int i = 0; i < 3; ++i) {
    degenerate = degenerate || std::abs(parentScale[i]) < 1e-6f;
    // World scale 6 under a parent scale of 2 gives a local scale of 3.
    t._localScale[i] = std::abs(parentScale[i]) < 1e-6f ? worldScale[i] : worldScale[i] / parentScale[i];
  }
  const Quat parentRot = p.Rotation();
  t._localRotation = glm::normalize(glm::inverse(parentRot) * worldRot);
  // One squashed axis is enough to leave the parent's scale out of the position on all three axes;
  // only its rotation and position are undone.
  t._localPosition = degenerate ? glm::inverse(parentRot) * (worldPos - p.Position()) : p.InverseTransformPoint(worldPos);
}

// An empty path returns this object. For "a/b" the first pass finds child "a" and the second looks
// for "b" below it. The first match is final: a later sibling also named "a" is not tried.
Object* Object::FindChild(std::string_view path) const {
  const Object* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (Object* child : current->_children) {
      if (!child->_destroyPending && child->_name == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(current);
}

Component& Object::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c._owner = this;
  _components.push_back(std::move(component));
  // Registered last, so that the world already finds the owner set and the component in the list.
  _world.Register(c);
  return c;
}

int Object::SendMessage(std::string_view operation, const Arg& arg) {
  int reached = 0;
  // Index loop: a receiver may add components.
  for (size_t i = 0; i < _components.size(); ++i) {
    // Refers to the component itself, not to its place in the vector, so it stays valid if the
    // vector grows during the call.
    Component& c = *_components[i];
    if (c._destroyPending) continue;
    const TypeInfo* type = c.Type();
    const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
    if (!op) continue;
    // Counted before the call, whatever its outcome. Disabled components count as well, since only
    // pending destruction excludes one.
    ++reached;
    _world.SafeCall(c, operation, [&] { op->invoke(c, arg); });
  }
  return reached;
}

}  // namespace tf
