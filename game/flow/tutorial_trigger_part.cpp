/*
 * Runs one tutorial step: OnTriggerEnter filters what entered and passes on to RunTutorialPart,
 * which the manual op reaches without those tests.
 */
#include "game/flow/tutorial_trigger_part.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween_component.h"

namespace tf {

TF_REGISTER_COMPONENT(TutorialTriggerPart) {
  type.Field("elementToDisable", &TutorialTriggerPart::elementToDisable)
      .Field("elementToEnable", &TutorialTriggerPart::elementToEnable)
      .Field("runOnTrigger", &TutorialTriggerPart::runOnTrigger)
      .Field("TutorialTweenId", &TutorialTriggerPart::TutorialTweenId)
      .Field("tutorialPartDone", &TutorialTriggerPart::tutorialPartDone)
      .Op("RunTutorialPartManually", &TutorialTriggerPart::RunTutorialPartManually);
}

void TutorialTriggerPart::OnTriggerEnter(Collider& other) {
  // The done flag is also set by a manual run, so a step already run that way is not repeated when
  // the player walks in.
  if (!other.GetObject().CompareTag("Player") || tutorialPartDone || !runOnTrigger) return;
  RunTutorialPart();
}

void TutorialTriggerPart::RunTutorialPart() {
  tutorialPartDone = true;
  TweenComponent::PlayById(GetWorld(), TutorialTweenId);
  // Showing comes before hiding, so an object named by both handles ends up hidden.
  if (Object* o = elementToEnable.Get()) o->SetActive(true);
  if (Object* o = elementToDisable.Get()) o->SetActive(false);
}

}  // namespace tf
