/*
 * Registers the post-processing components and their fields, and decides from a camera's object
 * whether FXAA is wanted.
 */
#include "engine/render/post_process.h"

namespace tf {

TF_REGISTER_ENUM(AntialiasingMode, "None", "FastApproximateAntialiasing", "SubpixelMorphologicalAntialiasing",
                 "TemporalAntialiasing");

TF_REGISTER_COMPONENT(PostProcessLayer) { type.Field("antialiasingMode", &PostProcessLayer::antialiasingMode); }

TF_REGISTER_COMPONENT(PostProcessVolume) {
  type.Field("isGlobal", &PostProcessVolume::isGlobal)
      .Field("weight", &PostProcessVolume::weight)
      .Field("priority", &PostProcessVolume::priority)
      .Field("profile", &PostProcessVolume::profile);
}

TF_REGISTER_COMPONENT(FxaaEffect) {}

bool WantsFxaa(const Object& cameraObject) {
  // Either source is enough, so a disabled FxaaEffect does not veto the layer; the answer then
  // rests on the layer's mode.
  if (const FxaaEffect* fxaa = cameraObject.GetComponent<FxaaEffect>(); fxaa && fxaa->IsActiveAndEnabled()) return true;
  const PostProcessLayer* layer = cameraObject.GetComponent<PostProcessLayer>();
  // A missing or disabled layer gives false.
  return layer && layer->IsActiveAndEnabled() && layer->antialiasingMode == AntialiasingMode::FastApproximateAntialiasing;
}

}  // namespace tf
