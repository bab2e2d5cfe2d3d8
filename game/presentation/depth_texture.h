#pragma once
// Asks the camera on its object for a depth texture, for shaders that read it.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/render/camera.h"

namespace tf {

class DepthTexture : public Component {
  TF_COMPONENT(DepthTexture)
 public:
  void Start() override;

 private:
  Handle<Camera> _cam;
};

}  // namespace tf
