/*
 * Converts between Euler degrees and quaternions, builds facing rotations and moves points; GLM
 * matrices are indexed column first.
 */
#include "engine/core/math.h"

#include <cmath>

namespace tf {

Quat QuatFromEulerDegrees(const Vec3& d) {
  const Vec3 r = glm::radians(d);
  const Quat qx = glm::angleAxis(r.x, Vec3{1, 0, 0});
  const Quat qy = glm::angleAxis(r.y, Vec3{0, 1, 0});
  const Quat qz = glm::angleAxis(r.z, Vec3{0, 0, 1});
  return qy * qx * qz;
}

Vec3 EulerDegreesFromQuat(const Quat& qIn) {
  // Inverse of y * x * z: extract from the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // m = Ry * Rx * Rz; m[2][1] is row 1 column 2 = -sin(x).
  const float sx = -m[2][1];
  float x, y, z;
  if (std::abs(sx) < 0.9999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Within about 0.8 degrees of straight up or down, y and z turn about the same axis. Only
    // their combination is known, so y takes all of it and z is 0.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  Vec3 deg = glm::degrees(Vec3{x, y, z});
  for (int i = 0; i < 3; ++i) {
    // Brings angles into 0 to 360: -90 becomes 270, while -0.0001 becomes 359.9999 and then 0.
    if (deg[i] < 0.f) deg[i] += 360.f;
    if (deg[i] >= 359.9995f) deg[i] = 0.f;
    if (std::abs(deg[i]) < 0.0005f) deg[i] = 0.f;
  }
  return deg;
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::length(forward) < 1e-6f) return Quat{1, 0, 0, 0};
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // With up parallel to forward the cross product vanishes, so the x axis serves as right.
  if (glm::length(r) < 1e-6f) r = Vec3{1, 0, 0};
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  // Also prevents overshoot: at distance 2 with maxDelta 3 the result is exactly target.
  if (len <= maxDelta || len == 0.f) return target;
  return current + d / len * maxDelta;
}

float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

}  // namespace tf
