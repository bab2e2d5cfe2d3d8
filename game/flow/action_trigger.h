#pragma once
// One-shot triggers: fired by a collider entering the trigger volume, by the movement code when
// a move towards them is refused, by themselves in the first frame (forceRun), or by bindings.
// The movement repeats its call every frame while the refused swipe stays pending, so a trigger
// acts at most once until `activated` is written back to false.
#include "engine/core/component.h"
#include "engine/data/callback_list.h"
#include "engine/data/type_registry.h"
#include "engine/routine/routine.h"
#include "game/common/interfaces.h"

namespace tf {

class ActionTrigger : public Component, public IUnusualAction {
  TF_COMPONENT(ActionTrigger)
 public:
  // Level data; may be empty.
  CallbackList actionToRunOnTrigger;
  // Level data: fire by itself in the first frame.
  bool forceRun = false;
  bool activated = false;

  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  bool Activated() const override { return activated; }
  void SetActivated(bool value) override { activated = value; }
  // Marks the trigger fired before running the callbacks, so a callback that re-enters it does
  // not run them twice.
  void ActivateUnusual() override;
};

// Ends the level: after the level data's callbacks, logs "finishing level" and one second later
// calls the scene's game manager's FinishLevel.
class FinishActionTrigger : public ActionTrigger {
  TF_COMPONENT(FinishActionTrigger)
 public:
  static constexpr float kFinishDelay = 1.0f;

  void Awake() override;

 private:
  void FinishOperation();
  Routine FinishAfterDelay();
};

}  // namespace tf
