/*
 * Registers the mesh names, in the order of the enumerators, and the renderer's fields, with the
 * two Vec2 fields going through AddVec2Field.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/rect.h"

namespace tf {

TF_REGISTER_ENUM(PrimitiveMesh, "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", "Torus");

TF_REGISTER_COMPONENT(MeshRenderer) {
  type.Field("mesh", &MeshRenderer::mesh).Field("color", &MeshRenderer::color).Field("texture", &MeshRenderer::texture);
  AddVec2Field("textureTiling", &MeshRenderer::textureTiling);
  AddVec2Field("textureOffset", &MeshRenderer::textureOffset);
}

}  // namespace tf
