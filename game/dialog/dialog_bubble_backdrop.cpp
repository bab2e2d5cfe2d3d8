/*
 * Recomputes the backdrop's alpha from the label each frame, after the updates.
 */
#include "game/dialog/dialog_bubble_backdrop.h"

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace tf {

TF_REGISTER_COMPONENT(DialogBubbleBackdrop) {
  type.Field("label", &DialogBubbleBackdrop::label).Field("fullAlpha", &DialogBubbleBackdrop::fullAlpha);
}

void DialogBubbleBackdrop::LateUpdate() {
  Image* backdrop = GetObject().GetComponent<Image>();
  if (!backdrop) return;
  const Text* line = label.Get();
  // A label at 0.5 with fullAlpha 0.8 gives 0.4; a missing label gives 0.
  backdrop->SetAlpha(line && !line->text.empty() ? line->GetAlpha() * fullAlpha : 0.f);
}

}  // namespace tf
