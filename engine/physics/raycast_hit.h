#pragma once
// What a ray found. Components keep one as a field and pass it to every cast, so the record
// is reused frame after frame; it holds the collider by handle and reads empty once that
// collider is gone.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace tf {

class Object;
class Transform;

struct RaycastHit {
  Handle<Collider> collider;  // empty when the ray hit nothing
  Vec3 point{0.f};
  Vec3 normal{0.f};  // unit length, facing the ray
  float distance = 0.f;

  Collider* GetCollider() const { return collider.Get(); }
  // The hit collider's object (null when nothing was hit or it is gone).
  Object* GetObject() const;
  Transform* GetTransform() const;
  explicit operator bool() const { return GetCollider() != nullptr; }
};

}  // namespace tf
