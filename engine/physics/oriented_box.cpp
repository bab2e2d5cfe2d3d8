/*
 * Computes bounds, ray hits and overlaps for boxes that may be turned. The ray test clips the ray
 * against the three pairs of faces in the box's own axes. The overlap test looks for an axis on
 * which the two boxes' shadows do not cross. Both rely on unit axes and non-negative half extents.
 */
#include "engine/physics/oriented_box.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tf {

namespace {
// Half the length of the box's shadow on an axis.
float Radius(const OrientedBox& b, const Vec3& onto) {
  // A box with half (1, 1, 0) turned 45 degrees about z has a radius of about 0.707 + 0.707 =
  // 1.414 on world x.
  return b.half.x * std::abs(glm::dot(b.axis[0], onto)) + b.half.y * std::abs(glm::dot(b.axis[1], onto)) +
         b.half.z * std::abs(glm::dot(b.axis[2], onto));
}

bool Separates(const OrientedBox& a, const OrientedBox& b, const Vec3& between, const Vec3& axis) {
  // Equality counts as apart, so touching boxes do not overlap.
  return std::abs(glm::dot(between, axis)) >= Radius(a, axis) + Radius(b, axis);
}
}  // namespace

void Aabb::Include(const Aabb& other) {
  min = glm::min(min, other.min);
  max = glm::max(max, other.max);
}

Vec3 OrientedBox::Reach() const {
  Vec3 reach{0.f};
  for (int k = 0; k < 3; ++k) reach += glm::abs(axis[k]) * half[k];
  return reach;
}

Aabb OrientedBox::Bounds() const {
  const Vec3 reach = Reach();
  return {center - reach, center + reach};
}

bool OrientedBox::Unturned() const {
  // Compared without tolerance: a slightly turned box simply takes the general path in Overlap.
  return axis[0] == Vec3{1.f, 0.f, 0.f} && axis[1] == Vec3{0.f, 1.f, 0.f} && axis[2] == Vec3{0.f, 0.f, 1.f};
}

bool OrientedBox::Finite() const {
  return IsFinite(center) && IsFinite(half) && IsFinite(axis[0]) && IsFinite(axis[1]) && IsFinite(axis[2]);
}

bool OrientedBox::ContainsStrictly(const Vec3& p) const {
  const Vec3 d = p - center;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(glm::dot(d, axis[k])) >= half[k]) return false;
  }
  return true;
}

bool IntersectRay(const OrientedBox& box, const Vec3& origin, const Vec3& direction, float maxDistance,
                  RayBoxHit& out) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const Vec3 rel = origin - box.center;
  float near = -kInf;
  float far = kInf;
  Vec3 normal{0.f};
  for (int k = 0; k < 3; ++k) {
    const float e = glm::dot(box.axis[k], rel);  // origin along this axis
    const float f = glm::dot(box.axis[k], direction);
    const float h = box.half[k];
    // Nearly parallel to these faces: dividing by f would blow up, and the distance along this
    // axis hardly changes, so the origin alone decides.
    if (std::abs(f) < 1e-12f) {
      if (std::abs(e) > h) return false;  // parallel and outside this slab
      continue;
    }
    // With half 1, e = -3 and f = 1, the ray enters at t0 = 2 and leaves at t1 = 4.
    float t0 = (-h - e) / f;
    float t1 = (h - e) / f;
    if (t0 > t1) std::swap(t0, t1);
    // On a tie, as at an edge, the earlier axis keeps the normal. IntersectRayUnturned promises
    // identical results, so its arithmetic and tie rule must change together with these.
    if (t0 > near) {
      near = t0;
      normal = f > 0.f ? -box.axis[k] : box.axis[k];
    }
    far = std::min(far, t1);
    // The ray has left one slab before entering another, so it misses.
    if (near > far) return false;
  }
  // near < 0 means the origin is inside (or the box lies behind the ray).
  if (near < 0.f || near > maxDistance) return false;
  out.distance = near;
  out.normal = normal;
  return true;
}

bool Overlap(const OrientedBox& a, const OrientedBox& b) {
  const Vec3 between = b.center - a.center;
  if (a.Unturned() && b.Unturned()) {
    // Unturned boxes (most of a tile level): the face axes alone decide.
    const Vec3 reach = a.half + b.half;
    return std::abs(between.x) < reach.x && std::abs(between.y) < reach.y && std::abs(between.z) < reach.z;
  }
  // The six face normals come first: they are cheap and make the edge pairs needless when one
  // separates.
  for (int i = 0; i < 3; ++i) {
    if (Separates(a, b, between, a.axis[i]) || Separates(a, b, between, b.axis[i])) return false;
  }
  // Edge pairs; parallel edges give no new axis.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const Vec3 axis = glm::cross(a.axis[i], b.axis[j]);
      const float len2 = glm::dot(axis, axis);
      // The cross product of nearly parallel edges is close to zero and cannot be normalised
      // reliably.
      if (len2 < 1e-10f) continue;
      if (Separates(a, b, between, axis / std::sqrt(len2))) return false;
    }
  }
  return true;
}

}  // namespace tf
