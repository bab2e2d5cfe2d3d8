/*
 * Registers a collider with the world's PhysicsWorld on enable and removes it on disable. While it
 * is unregistered, _physics is null and a setter just stores its value.
 */
#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace tf {

TF_REGISTER_COMPONENT(Collider) { type.Field("isTrigger", &Collider::isTrigger); }

void Collider::SetIsTrigger(bool trigger) {
  isTrigger = trigger;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (_physics) _physics->MarkChanged(*this);
}

void Collider::OnEnable() { GetWorld().GetModule<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
  if (_physics) _physics->RemoveCollider(*this);
}

}  // namespace tf
