#pragma once
// Shorthands for game code that has a world at hand.
#include <cstdint>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"

namespace tf {

class Physics {
 public:
  static constexpr float kInfinity = PhysicsWorld::kInfinity;

  static bool Raycast(World& world, const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                      RaycastHit& out) {
    return world.GetModule<PhysicsWorld>().Raycast(origin, direction, maxDistance, mask, out);
  }
  // For a ray cast again and again (every frame): reuses the answer while nothing near changed.
  static bool Raycast(World& world, const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                      RaycastHit& out, RayMemo& memo) {
    return world.GetModule<PhysicsWorld>().Raycast(origin, direction, maxDistance, mask, out, memo);
  }
};

}  // namespace tf
