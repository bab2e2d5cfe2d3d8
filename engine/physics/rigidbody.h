#pragma once
// A minimal rigid body: while it is not kinematic and uses gravity it falls with constant
// acceleration, and its object is destroyed once it drops below the world's kill height.
// There is no collision response: a released body falls through whatever is below it.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace tf {

class PhysicsWorld;

class Rigidbody : public Component {
  TF_COMPONENT(Rigidbody)

 public:
  static constexpr float kMinMass = 1e-7f;

  bool useGravity = true;
  bool isKinematic = true;
  float mass = 1.f;

  // Kept within [kMinMass, largest finite float]; NaN leaves the mass as it was.
  void SetMass(float m);
  // Multiplies the mass, saturating at the largest finite float instead of overflowing.
  void MultiplyMass(float factor);

  // Falling speed; zero whenever the body does not fall.
  const Vec3& Velocity() const { return _velocity; }
  bool Falling() const { return useGravity && !isKinematic; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* _physics = nullptr;
  uint32_t _bodyIndex = 0;  // its place in the physics world's list
  Vec3 _velocity{0.f};
};

}  // namespace tf
