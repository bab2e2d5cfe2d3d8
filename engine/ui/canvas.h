#pragma once
// A screen-space canvas: the root of a user interface drawn over the scene. Canvases with a
// higher sortingOrder are drawn over (and take the pointer before) lower ones. While
// raycasterEnabled is off, no control on the canvas can be pressed.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace tf {

class Canvas : public Component {
  TF_COMPONENT(Canvas)
 public:
  int32_t sortingOrder = 0;
  bool raycasterEnabled = true;

  void SetRaycasterEnabled(bool on) { raycasterEnabled = on; }
  // Active, enabled and taking pointer input.
  bool TakesPointer() const { return raycasterEnabled && IsActiveAndEnabled(); }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tf
