/*
 * Works out the pixels a canvas covers and keeps it listed with the world's UiSystem while it is
 * enabled.
 */
#include "engine/ui/canvas.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"

namespace tf {

TF_REGISTER_COMPONENT(Canvas) {
  type.Field("sortingOrder", &Canvas::sortingOrder)
      .Field("raycasterEnabled", &Canvas::raycasterEnabled)
      .Field("fitCameraViewport", &Canvas::fitCameraViewport)
      .Op("SetRaycasterEnabled", &Canvas::SetRaycasterEnabled);
}

Rect Canvas::AreaFor(Vec2 screen) const {
  const Rect whole{0.f, 0.f, screen.x, screen.y};
  if (!fitCameraViewport) return whole;
  const Camera* camera = Camera::Main(GetWorld());
  if (!camera) return whole;
  const Rect area = camera->PixelRectFor(screen);
  // A viewport without width or height gives the whole screen instead, so the layout has an area
  // to divide.
  return area.width > 0.f && area.height > 0.f ? area : whole;
}

void Canvas::OnEnable() { GetWorld().GetModule<UiSystem>().AddCanvas(*this); }

void Canvas::OnDisable() {
  // With no UiSystem found there is no list to leave.
  if (UiSystem* ui = GetWorld().FindModule<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace tf
