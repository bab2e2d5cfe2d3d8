#pragma once
// A box collider: `center` and `size` in the object's local space, so the box moves, turns and
// scales with the object (a shrinking tile's box shrinks with it).
#include "engine/physics/collider.h"

namespace tf {

class BoxCollider : public Collider {
  TF_COMPONENT(BoxCollider)

 public:
  Vec3 center{0.f};
  Vec3 size{1.f};

  void SetCenter(const Vec3& c);
  void SetSize(const Vec3& s);

  OrientedBox WorldBox() const override;
};

}  // namespace tf
