#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/render/rect.h"

namespace tf {

TF_REGISTER_ENUM(CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");

TF_REGISTER_COMPONENT(CanvasScaler) {
  type.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  AddVec2Field("referenceResolution", &CanvasScaler::referenceResolution);
}

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.f ? scaleFactor : 1.f;
  if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
  // Blending in log space keeps a screen twice as wide and half as tall at factor 1 when
  // matching halfway, as the eye expects.
  const float w = std::log2(screen.x / referenceResolution.x);
  const float h = std::log2(screen.y / referenceResolution.y);
  const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  return std::exp2(w + (h - w) * m);
}

}  // namespace tf
