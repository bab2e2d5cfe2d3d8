#pragma once
// The base of every collider: a volume in world space that follows its object's transform,
// either solid (rays stop on it) or a trigger volume (rays stop on it too, and it reports the
// colliders that enter, stay in and leave it). The component's enabled switch takes it out of
// every query and contact.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/physics/oriented_box.h"

namespace tf {

class PhysicsWorld;

class Collider : public Component {
  TF_COMPONENT(Collider)

 public:
  bool isTrigger = false;

  // Setters keep the physics index current. After writing a shape field directly while the
  // collider is enabled, call ShapeChanged().
  void SetIsTrigger(bool trigger);
  void ShapeChanged();

  // The volume in world space, from the current transform.
  virtual OrientedBox WorldBox() const = 0;

  // Derived colliders that override these call them first.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* _physics = nullptr;  // set while registered
  uint32_t _proxy = UINT32_MAX;      // its slot in the physics world
};

}  // namespace tf
