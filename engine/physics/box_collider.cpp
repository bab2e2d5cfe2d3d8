/*
 * Turns a local centre and size into a world-space box on request. WorldBox reads the current
 * transform and caches nothing; the setters report shape changes through ShapeChanged.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/object.h"

namespace tf {

TF_REGISTER_COMPONENT(BoxCollider) {
  type.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

void BoxCollider::SetCenter(const Vec3& c) {
  center = c;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& s) {
  size = s;
  ShapeChanged();
}

OrientedBox BoxCollider::WorldBox() const {
  const Transform& t = GetTransform();
  const Quat rotation = t.Rotation();
  OrientedBox box;
  box.center = t.TransformPoint(center);
  box.axis[0] = rotation * Vec3{1.f, 0.f, 0.f};
  box.axis[1] = rotation * Vec3{0.f, 1.f, 0.f};
  box.axis[2] = rotation * Vec3{0.f, 0.f, 1.f};
  // The world scale ignores the skew of non-uniform parents, as the transform does.
  box.half = glm::abs(size * t.LossyScale()) * 0.5f;
  return box;
}

}  // namespace tf
