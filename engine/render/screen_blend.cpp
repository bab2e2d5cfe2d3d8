/*
 * Takes the blend's opacity from "_Alpha", clamped to 0..1, so an alpha of 1.5 draws as 1.
 */
#include "engine/render/screen_blend.h"

#include <algorithm>

namespace tf {

TF_REGISTER_COMPONENT(ScreenBlendPass) {}

Color ScreenBlendPass::Blend() const {
  if (!material) return Color{0.f, 0.f, 0.f, 0.f};
  Color c = material->color;
  c.a = std::clamp(material->GetFloat("_Alpha"), 0.f, 1.f);
  return c;
}

}  // namespace tf
