#pragma once
// One step of a tutorial: when the player first enters the volume (or when the level data asks),
// it plays the tween animations with its id and swaps which hint objects are shown.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"

namespace tf {

class TutorialTriggerPart : public Component {
  TF_COMPONENT(TutorialTriggerPart)
 public:
  Handle<Object> elementToDisable;
  Handle<Object> elementToEnable;
  bool runOnTrigger = true;
  std::string TutorialTweenId;
  bool tutorialPartDone = false;

  void OnTriggerEnter(Collider& other) override;
  // Runs the step with no test, again each time it is called.
  void RunTutorialPartManually() { RunTutorialPart(); }

 private:
  void RunTutorialPart();
};

}  // namespace tf
