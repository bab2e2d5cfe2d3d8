#pragma once
// Image-effect switches on a camera's object, as plain state for the front end: the
// post-processing layer (with its anti-aliasing mode), volumes of effect settings, and a
// stand-alone fast approximate anti-aliasing pass. Each is on while its component is enabled.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"

namespace tf {

enum class AntialiasingMode { None, FastApproximateAntialiasing, SubpixelMorphologicalAntialiasing, TemporalAntialiasing };

class PostProcessLayer : public Component {
  TF_COMPONENT(PostProcessLayer)
 public:
  AntialiasingMode antialiasingMode = AntialiasingMode::None;
};

class PostProcessVolume : public Component {
  TF_COMPONENT(PostProcessVolume)
 public:
  bool isGlobal = true;
  float weight = 1.f;
  float priority = 0.f;
  std::string profile;  // content name of the effect settings
};

class FxaaEffect : public Component {
  TF_COMPONENT(FxaaEffect)
};

// Whether the front end smooths the picture of the camera on `cameraObject` with FXAA instead of
// multisampling it: an enabled FxaaEffect, or an enabled layer whose mode is FXAA.
bool WantsFxaa(const Object& cameraObject);

}  // namespace tf
