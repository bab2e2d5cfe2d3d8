/*
 * Update polls the imitator's movement and, on the first frame that finds imitation on, fades the
 * hint's text and icon out. The end of the icon's fade switches the whole hint object off; the
 * text only fades along.
 */
#include "game/actors/imitator_tap_tutorial.h"

#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actors/imitator_movement.h"

namespace tf {

TF_REGISTER_COMPONENT(ImitatorTapTutorial) {
  type.Field("tapCanvasObject", &ImitatorTapTutorial::tapCanvasObject)
      .Field("tapIcon", &ImitatorTapTutorial::tapIcon)
      .Field("tapText", &ImitatorTapTutorial::tapText)
      .Field("_imitatorMovement", &ImitatorTapTutorial::_imitatorMovement)
      .Field("_done", &ImitatorTapTutorial::_done);
}

void ImitatorTapTutorial::Update() {
  ImitatorMovement* movement = _imitatorMovement.Get();
  if (_done || !movement || !movement->imitatePlayerMovement) return;
  // Set before the fade starts, so later frames return early and create no second pair of tweens.
  _done = true;
  FadeOut();
}

void ImitatorTapTutorial::FadeOut() {
  World& world = GetWorld();
  if (Text* text = tapText.Get()) Tweens::Fade(world, *text, 0.f, kFadeDuration).SetEase(Ease::Linear);
  const Handle<Object> hint = tapCanvasObject;
  Image* icon = tapIcon.Get();
  if (!icon) {
    // Nothing to wait for: the hint goes at once rather than staying for good.
    if (Object* o = hint.Get()) o->SetActive(false);
    return;
  }
  // The callback captures a handle and not this, so it looks the object up again when the fade
  // ends and skips it if it is gone.
  Tweens::Fade(world, *icon, 0.f, kFadeDuration).SetEase(Ease::Linear).OnComplete([hint] {
    if (Object* o = hint.Get()) o->SetActive(false);
  });
}

}  // namespace tf
