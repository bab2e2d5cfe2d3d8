#pragma once
// A coloured rectangle, optionally showing a sprite; drawn while the component is enabled.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/tween/tween_targets.h"

namespace tf {

class Image : public Component, public IAlphaTarget {
  TF_COMPONENT(Image)
 public:
  Color color{1.f, 1.f, 1.f, 1.f};
  std::string sprite;  // content name; empty for a plain rectangle

  float GetAlpha() const override { return color.a; }
  void SetAlpha(float a) override { color.a = a; }
};

}  // namespace tf
