#pragma once
// How many pixels one canvas unit takes: a constant factor, or one that follows the screen
// against a reference resolution (blending between matching its width and its height).
#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace tf {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
  TF_COMPONENT(CanvasScaler)
 public:
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  float scaleFactor = 1.f;  // constant pixel size
  Vec2 referenceResolution{1080.f, 1920.f};
  float matchWidthOrHeight = 0.f;  // 0 follows the width, 1 the height

  float ScaleFactorFor(Vec2 screenSize) const;
};

}  // namespace tf
