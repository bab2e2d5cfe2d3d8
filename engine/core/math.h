#pragma once
// Vector types of the engine and a few helpers the game code reads naturally.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace tf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kUp{0.f, 1.f, 0.f};

inline bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Euler angles in degrees, applied in the order z, x, y (the order the content files use).
Quat QuatFromEulerDegrees(const Vec3& degrees);
Vec3 EulerDegreesFromQuat(const Quat& q);
// Rotation that looks along forward (+z is forward of the model) with the given up.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float Distance(const Vec3& a, const Vec3& b);

}  // namespace tf

namespace tf {
// Colours in content are r, g, b, a floats from 0 to 1.
struct Color {
  float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
  bool operator==(const Color&) const = default;
};
}  // namespace tf
