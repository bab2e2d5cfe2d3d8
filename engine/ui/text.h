#pragma once
// A text label; drawn while the component is enabled.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/tween/tween_targets.h"

namespace tf {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

class Text : public Component, public IAlphaTarget {
  TF_COMPONENT(Text)
 public:
  std::string text;
  std::string font;  // content name; empty for the default font
  int32_t fontSize = 14;
  Color color{0.196f, 0.196f, 0.196f, 1.f};
  TextAnchor alignment = TextAnchor::UpperLeft;

  void SetText(std::string value) { text = std::move(value); }
  float GetAlpha() const override { return color.a; }
  void SetAlpha(float a) override { color.a = a; }
};

}  // namespace tf
