#pragma once
// The backdrop of a dialog bubble follows the line it holds: it fades in and out with the label
// and is hidden while the label is empty, so that a character that has nothing to say shows no
// empty bubble (the sequence fades only the label).
#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace tf {

class Text;

class DialogBubbleBackdrop : public Component {
  TF_COMPONENT(DialogBubbleBackdrop)
 public:
  // Level data: the label, and the backdrop's alpha while the label is fully shown.
  Handle<Text> label;
  float fullAlpha = 1.f;

  void LateUpdate() override;
};

}  // namespace tf
