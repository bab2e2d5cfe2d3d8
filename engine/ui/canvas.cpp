#include "engine/ui/canvas.h"

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace tf {

TF_REGISTER_COMPONENT(Canvas) {
  type.Field("sortingOrder", &Canvas::sortingOrder)
      .Field("raycasterEnabled", &Canvas::raycasterEnabled)
      .Op("SetRaycasterEnabled", &Canvas::SetRaycasterEnabled);
}

void Canvas::OnEnable() { GetWorld().GetModule<UiSystem>().AddCanvas(*this); }

void Canvas::OnDisable() {
  if (UiSystem* ui = GetWorld().FindModule<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace tf
