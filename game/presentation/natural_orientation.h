#pragma once
// The device's natural orientation: whether its unturned display is portrait or landscape,
// worked out from the display's current turn and the orientation the system reports for it.
// The answers come from the front end's display query (a phone's system, or the desktop's
// display).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/input/display_query.h"

namespace tf {

class NaturalOrientation : public Component {
  TF_COMPONENT(NaturalOrientation)
 public:
  static const int32_t ORIENTATION_UNDEFINED;
  static const int32_t ORIENTATION_PORTRAIT;
  static const int32_t ORIENTATION_LANDSCAPE;
  static const int32_t ROTATION_0;
  static const int32_t ROTATION_180;
  static const int32_t ROTATION_270;
  static const int32_t ROTATION_90;
  static const int32_t PORTRAIT;
  static const int32_t PORTRAIT_UPSIDEDOWN;
  static const int32_t LANDSCAPE;
  static const int32_t LANDSCAPE_LEFT;

  // PORTRAIT or LANDSCAPE; a failing query is passed on.
  int32_t GetDeviceDefaultOrientation();
  // The rule on its own.
  static int32_t DefaultOrientationFor(int32_t rotation, int32_t orientation);

 private:
  // Fetched on first use and kept: the display's turn and the configuration's orientation.
  DisplayQuery* mConfig = nullptr;
  DisplayQuery* mWindowManager = nullptr;
};

}  // namespace tf
