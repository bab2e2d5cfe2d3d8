/*
 * Keeps a body's mass in range and lists the body with PhysicsWorld while it is enabled.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace tf {

TF_REGISTER_COMPONENT(Rigidbody) {
  type.Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("mass", &Rigidbody::mass);
}

void Rigidbody::SetMass(float m) {
  if (std::isnan(m)) return;
  // Zero or negative input becomes kMinMass; an infinite product becomes the largest finite float.
  mass = std::fmin(std::fmax(m, kMinMass), std::numeric_limits<float>::max());
}

void Rigidbody::MultiplyMass(float factor) { SetMass(mass * factor); }

void Rigidbody::OnEnable() {
  // SetMass ignores NaN, so it has to be replaced first.
  if (std::isnan(mass)) mass = 1.f;
  SetMass(mass);  // content may hold a mass out of range
  GetWorld().GetModule<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
  _velocity = Vec3{0.f};
  if (_physics) _physics->RemoveBody(*this);
}

}  // namespace tf
