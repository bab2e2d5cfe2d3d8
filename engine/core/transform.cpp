/*
 * Derives world position, rotation and scale from local values through the parent chain. Local
 * setters store a value and mark the subtree dirty; the world matrix is rebuilt when next read,
 * after the parent's. World setters convert into the parent's space and then use the local
 * setters.
 */
#include "engine/core/transform.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace tf {

Transform* Transform::Parent() const {
  Object* p = _owner.Parent();
  return p ? &p->GetTransform() : nullptr;
}

Mat4 Transform::LocalMatrix() const {
  // Translation * rotation * scale: a point is scaled first, then turned, then moved.
  Mat4 m = glm::translate(Mat4{1.f}, _localPosition);
  m *= glm::mat4_cast(_localRotation);
  return glm::scale(m, _localScale);
}

const Mat4& Transform::LocalToWorld() const {
  if (_dirty) {
    const Transform* p = Parent();
    _world = p ? p->LocalToWorld() * LocalMatrix() : LocalMatrix();
    _dirty = false;
  }
  return _world;
}

// Descends even when already dirty, because each change must still raise the versions below and
// report the moved objects to the world.
void Transform::MarkDirty() {
  _dirty = true;
  ++_version;
  _owner.GetWorld().NoteMoved(_owner);
  for (Object* child : _owner.Children()) child->GetTransform().MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
  _localPosition = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
  _localRotation = glm::normalize(q);
  MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
  _localScale = s;
  MarkDirty();
}

void Transform::SetPosition(const Vec3& p) {
  const Transform* parent = Parent();
  SetLocalPosition(parent ? Vec3(parent->WorldToLocal() * Vec4(p, 1.f)) : p);
}

Quat Transform::Rotation() const {
  const Transform* parent = Parent();
  return parent ? glm::normalize(parent->Rotation() * _localRotation) : _localRotation;
}

void Transform::SetRotation(const Quat& q) {
  const Transform* parent = Parent();
  SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

Vec3 Transform::LossyScale() const {
  const Transform* parent = Parent();
  return parent ? parent->LossyScale() * _localScale : _localScale;
}

}  // namespace tf
