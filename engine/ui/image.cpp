/*
 * Registers the image's fields and its SetAlpha operation by name.
 */
#include "engine/ui/image.h"

namespace tf {

TF_REGISTER_COMPONENT(Image) {
  type.Field("color", &Image::color).Field("sprite", &Image::sprite).Op("SetAlpha", &Image::SetAlpha);
}

}  // namespace tf
