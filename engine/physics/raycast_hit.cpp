/*
 * Walks from the collider handle to its object and then its transform, passing null along at each
 * step.
 */
#include "engine/physics/raycast_hit.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace tf {

Object* RaycastHit::GetObject() const {
  Collider* c = collider.Get();
  return c ? &c->GetObject() : nullptr;
}

Transform* RaycastHit::GetTransform() const {
  Object* o = GetObject();
  return o ? &o->GetTransform() : nullptr;
}

}  // namespace tf
