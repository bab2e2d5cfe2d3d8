#pragma once
// Frames a 9:16 area of the screen for the camera on its object, centred with bars on the
// longer sides, on every screen except a tablet's, which keeps the whole screen.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/render/rect.h"

namespace tf {

class Input;

class ViewportHandler : public Component {
  TF_COMPONENT(ViewportHandler)
 public:
  static constexpr float PORTRAIT_ASPECT = 0.5625f;  // 9 / 16
  static constexpr float TABLET_MIN_PIXELS = 800.f;
  static constexpr float TABLET_MIN_INCHES = 6.5f;

  bool IsTablet() const;
  void Start() override;

  // The two rules on their own, for any screen.
  static bool IsTablet(float width, float height, float dpi, const std::string& platform);
  static Rect ViewportFor(float width, float height);
};

}  // namespace tf
