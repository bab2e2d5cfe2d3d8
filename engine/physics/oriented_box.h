#pragma once
// Boxes in world space: an axis-aligned bound for the index, and an oriented box (centre,
// three unit axes, half extents) for the exact ray and overlap tests.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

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

  Aabb Bounds() const;  // centre -/+ Reach()
  // Half the size of the bounds; exactly `half` for an unturned box.
  Vec3 Reach() const;
  // The axes are exactly the world's.
  bool Unturned() const;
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
// The same for an unturned box given by its centre and half size, with the same answer to the
// bit, and quicker where the ray misses. Inline: the ray walk calls it for most entries.
inline bool IntersectRayUnturned(const Vec3& center, const Vec3& half, const Vec3& origin, const Vec3& direction,
                                 float maxDistance, RayBoxHit& out) {
  // Along a world axis, IntersectRay's coordinates are the origin's and the direction's own.
  // First the misses that need no division: each makes IntersectRay return false whatever the
  // order of the axes (its near end only grows and its far end only shrinks).
  const float rel[3] = {origin.x - center.x, origin.y - center.y, origin.z - center.z};
  const float dir[3] = {direction.x, direction.y, direction.z};
  const float h[3] = {half.x, half.y, half.z};
  bool inside = true;  // strictly between the faces along every axis the ray moves on
  for (int k = 0; k < 3; ++k) {
    if (std::abs(dir[k]) < 1e-12f) {
      if (std::abs(rel[k]) > h[k]) return false;  // parallel and outside this slab
      continue;
    }
    if (dir[k] > 0.f ? rel[k] > h[k] : rel[k] < -h[k]) return false;  // the slab lies behind
    inside = inside && std::abs(rel[k]) < h[k];
  }
  if (inside) return false;  // starts inside: the near end is behind the origin
  // Then IntersectRay's own steps.
  float near = -std::numeric_limits<float>::infinity();
  float far = std::numeric_limits<float>::infinity();
  int nearAxis = 0;
  bool nearFromBelow = false;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(dir[k]) < 1e-12f) continue;
    float t0 = (-h[k] - rel[k]) / dir[k];
    float t1 = (h[k] - rel[k]) / dir[k];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > near) {
      near = t0;
      nearAxis = k;
      nearFromBelow = dir[k] > 0.f;
    }
    far = std::min(far, t1);
    if (near > far) return false;
  }
  if (near < 0.f || near > maxDistance) return false;
  Vec3 axis{0.f};
  axis[nearAxis] = 1.f;
  out.distance = near;
  out.normal = nearFromBelow ? -axis : axis;
  return true;
}

// True when the boxes share volume; boxes that only touch do not overlap.
bool Overlap(const OrientedBox& a, const OrientedBox& b);

}  // namespace tf
