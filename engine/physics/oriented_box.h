#pragma once
// Boxes in world space: an axis-aligned bound for the index, and an oriented box (centre,
// three unit axes, half extents) for the exact ray and overlap tests.
#include "engine/core/math.h"

namespace tf {

struct Aabb {
  Vec3 min{0.f};
  Vec3 max{0.f};
  void Include(const Aabb& other);
};

struct OrientedBox {
  Vec3 center{0.f};
  Vec3 axis[3] = {{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}};
  Vec3 half{0.f};  // never negative

  Aabb Bounds() const;
  // False when any value is NaN or infinite (such a box takes part in nothing).
  bool Finite() const;
  // Strictly inside: a point on the surface is not.
  bool ContainsStrictly(const Vec3& p) const;
};

struct RayBoxHit {
  float distance = 0.f;
  Vec3 normal{0.f};
};

// `direction` has unit length. A ray that starts inside the box does not hit it; one that
// starts on its surface and points in hits at distance 0.
bool IntersectRay(const OrientedBox& box, const Vec3& origin, const Vec3& direction, float maxDistance,
                  RayBoxHit& out);

// True when the boxes share volume; boxes that only touch do not overlap.
bool Overlap(const OrientedBox& a, const OrientedBox& b);

}  // namespace tf
