/*
 * Restricts the camera on this object to a centred portrait area unless the device counts as a
 * tablet. Start reads the screen size once, logs it with the aspect, and sets the camera's rect,
 * so later size changes aren't followed here. The static rules work on plain numbers and need no
 * world.
 */
#include "game/presentation/viewport_handler.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace tf {

TF_REGISTER_COMPONENT(ViewportHandler) {}

bool ViewportHandler::IsTablet() const {
  const Input& input = GetWorld().GetModule<Input>();
  return IsTablet(float(input.ScreenWidth()), float(input.ScreenHeight()), input.Dpi(), input.Platform());
}

bool ViewportHandler::IsTablet(float width, float height, float dpi, const std::string& platform) {
  if (std::max(width, height) < TABLET_MIN_PIXELS) return false;
  if (platform != "Android" && platform != "iOS") return false;
  // A density of 0 makes the diagonal infinite: such a device counts as a tablet.
  const float diagonal = std::sqrt((width / dpi) * (width / dpi) + (height / dpi) * (height / dpi));
  // 1600 by 1200 pixels at 200 dpi is 8 by 6 inches, a diagonal of 10, and so a tablet.
  return diagonal >= TABLET_MIN_INCHES;
}

Rect ViewportHandler::ViewportFor(float width, float height) {
  // The screen's aspect relative to 9:16. 900 by 800 gives 2, a rect 0.5 wide starting at 0.25;
  // 1080 by 2400 gives 0.8, a rect 0.8 high starting at 0.1.
  const float a = (width / height) / PORTRAIT_ASPECT;
  if (a >= 1.f) return Rect{(1.f - 1.f / a) * 0.5f, 0.f, 1.f / a, 1.f};  // bars left and right
  return Rect{0.f, (1.f - a) * 0.5f, 1.f, a};                             // bars above and below
}

void ViewportHandler::Start() {
  const Input& input = GetWorld().GetModule<Input>();
  const int width = input.ScreenWidth(), height = input.ScreenHeight();
  Log::Info(fmt::format("Resolution: {}/{}", width, height));
  const Camera* main = Camera::Main(GetWorld());
  Log::Info(fmt::format("Aspect: {}", main ? main->Aspect() : float(width) / float(height)));
  if (IsTablet()) return;
  if (Camera* camera = GetObject().GetComponent<Camera>()) camera->rect = ViewportFor(float(width), float(height));
}

}  // namespace tf
