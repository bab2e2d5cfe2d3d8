/*
 * Combines the display's current rotation with its reported orientation to find how the device is
 * held when unturned. The instance method fetches the display query once and passes both readings
 * to a static rule, which needs no world.
 */
#include "game/presentation/natural_orientation.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace tf {

const int32_t NaturalOrientation::ORIENTATION_UNDEFINED = 0;
const int32_t NaturalOrientation::ORIENTATION_PORTRAIT = 1;
const int32_t NaturalOrientation::ORIENTATION_LANDSCAPE = 2;
const int32_t NaturalOrientation::ROTATION_0 = 0;
const int32_t NaturalOrientation::ROTATION_180 = 2;
const int32_t NaturalOrientation::ROTATION_270 = 3;
const int32_t NaturalOrientation::ROTATION_90 = 1;
const int32_t NaturalOrientation::PORTRAIT = 0;
const int32_t NaturalOrientation::PORTRAIT_UPSIDEDOWN = 1;
const int32_t NaturalOrientation::LANDSCAPE = 2;
const int32_t NaturalOrientation::LANDSCAPE_LEFT = 3;

TF_REGISTER_COMPONENT(NaturalOrientation) {}

int32_t NaturalOrientation::GetDeviceDefaultOrientation() {
  if (!mWindowManager || !mConfig) {
    DisplayQuery& query = GetWorld().GetModule<Input>().GetDisplayQuery();
    mWindowManager = &query;
    mConfig = &query;
  }
  return DefaultOrientationFor(mWindowManager->DisplayRotation(), mConfig->ConfigurationOrientation());
}

int32_t NaturalOrientation::DefaultOrientationFor(int32_t rotation, int32_t orientation) {
  const bool unturned = rotation == ROTATION_0 || rotation == ROTATION_180;
  const bool turned = rotation == ROTATION_90 || rotation == ROTATION_270;
  // A quarter turn swaps the reported orientation: portrait at `ROTATION_90` means a landscape
  // device, and landscape at `ROTATION_90` a portrait one. An undefined orientation or unknown
  // rotation falls through to `PORTRAIT`.
  if ((unturned && orientation == ORIENTATION_LANDSCAPE) || (turned && orientation == ORIENTATION_PORTRAIT)) {
    return LANDSCAPE;
  }
  return PORTRAIT;
}

}  // namespace tf
