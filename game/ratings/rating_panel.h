#pragma once
// Opens and closes the menu's rating panel. Once a rating is given the stars go away at once,
// the thank-you text shows, and the panel closes by itself a moment later; the controls that
// carry CheckIfRatedUs stay hidden from the next start on.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"
#include "engine/routine/routine.h"

namespace tf {

class RatingPanel : public Component {
  TF_COMPONENT(RatingPanel)
 public:
  // Level data: the panel (inactive until opened) and its rating controls.
  Handle<Object> panel;
  Handle<Object> stars;
  // Unscaled seconds from a rating to the panel closing.
  float closeDelay = 2.0f;

  void Open();
  void Close();
  void Rated();

 private:
  Routine CloseLater();
};

}  // namespace tf
