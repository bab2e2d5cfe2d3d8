/*
 * Start switches its object's camera to depth-texture mode, and does nothing without a camera.
 */
#include "game/presentation/depth_texture.h"

#include "engine/core/object.h"

namespace tf {

TF_REGISTER_COMPONENT(DepthTexture) {}

void DepthTexture::Start() {
  _cam.Reset(GetObject().GetComponent<Camera>());
  if (Camera* cam = _cam.Get()) cam->depthTextureMode = DepthTextureMode::Depth;
}

}  // namespace tf
