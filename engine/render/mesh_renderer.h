#pragma once
// What the front end draws for an object: one primitive mesh in one colour, with a texture
// tiling that tweens animate. Headless it is state only.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/tween/tween_targets.h"

namespace tf {

enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Torus };

class MeshRenderer : public Component, public ITilingTarget {
  TF_COMPONENT(MeshRenderer)
 public:
  PrimitiveMesh mesh = PrimitiveMesh::Cube;
  Color color{1.f, 1.f, 1.f, 1.f};
  std::string texture;  // content name; empty for plain colour
  Vec2 textureTiling{1.f, 1.f};
  Vec2 textureOffset{0.f, 0.f};

  Vec2 GetTextureTiling() const override { return textureTiling; }
  void SetTextureTiling(Vec2 tiling) override { textureTiling = tiling; }
};

}  // namespace tf
