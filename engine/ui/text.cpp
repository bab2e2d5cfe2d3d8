/*
 * Registers the label's fields and operations, and the names its alignments go by.
 */
#include "engine/ui/text.h"

namespace tf {

// The names follow the order of the TextAnchor enumerators; keep the two in step.
TF_REGISTER_ENUM(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                 "LowerLeft", "LowerCenter", "LowerRight");

TF_REGISTER_COMPONENT(Text) {
  type.Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment)
      .Op("SetText", &Text::SetText)
      .Op("SetAlpha", &Text::SetAlpha);
}

}  // namespace tf
