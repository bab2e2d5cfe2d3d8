#pragma once
// Position, rotation and scale of an object, local to its parent; world values derive through
// the hierarchy and are cached until something above changes.
#include <cstdint>

#include "engine/core/math.h"

namespace tf {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : _owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& GetObject() const { return _owner; }
  Transform* Parent() const;

  const Vec3& LocalPosition() const { return _localPosition; }
  const Quat& LocalRotation() const { return _localRotation; }
  const Vec3& LocalScale() const { return _localScale; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 LocalEulerAngles() const { return EulerDegreesFromQuat(_localRotation); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEulerDegrees(degrees)); }

  Vec3 Position() const { return Vec3(LocalToWorld()[3]); }
  void SetPosition(const Vec3& p);
  Quat Rotation() const;
  void SetRotation(const Quat& q);
  Vec3 EulerAngles() const { return EulerDegreesFromQuat(Rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEulerDegrees(degrees)); }
  // World scale, ignoring any skew that rotated non-uniform parents introduce.
  Vec3 LossyScale() const;

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  Vec3 TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1.f)); }
  Vec3 InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocal() * Vec4(p, 1.f)); }
  Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
  Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }
  Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
  Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }

  // Bumped whenever the world matrix may have changed (own change or a parent's).
  uint64_t Version() const { return _version; }

 private:
  friend class Object;
  Mat4 LocalMatrix() const;
  void MarkDirty();

  Object& _owner;
  Vec3 _localPosition{0.f};
  Quat _localRotation{1.f, 0.f, 0.f, 0.f};
  Vec3 _localScale{1.f};
  mutable Mat4 _world{1.f};
  mutable bool _dirty = true;
  uint64_t _version = 1;
};

}  // namespace tf
