#pragma once
// A screen-space canvas: the root of a user interface drawn over the scene. Canvases with a
// higher sortingOrder are drawn over (and take the pointer before) lower ones. While
// raycasterEnabled is off, no control on the canvas can be pressed. With fitCameraViewport the
// canvas covers only the main camera's viewport (a 9:16 area on a phone) instead of the whole
// screen, so a layout made for that shape holds on every screen and stays clear of the bars
// where a notch sits.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/render/rect.h"

namespace tf {

class Canvas : public Component {
  TF_COMPONENT(Canvas)
 public:
  int32_t sortingOrder = 0;
  bool raycasterEnabled = true;
  bool fitCameraViewport = false;

  void SetRaycasterEnabled(bool on) { raycasterEnabled = on; }
  // Active, enabled and taking pointer input.
  bool TakesPointer() const { return raycasterEnabled && IsActiveAndEnabled(); }
  // The pixels the canvas covers on a screen of this size.
  Rect AreaFor(Vec2 screenSize) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tf
