#include "game/flow/action_trigger.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/flow/game_manager.h"

namespace tf {

TF_REGISTER_COMPONENT(ActionTrigger) {
  type.Field("actionToRunOnTrigger", &ActionTrigger::actionToRunOnTrigger)
      .Field("forceRun", &ActionTrigger::forceRun)
      .Field("activated", &ActionTrigger::activated)
      .Op("ActivateUnusual", &ActionTrigger::ActivateUnusual);
}

TF_REGISTER_COMPONENT(FinishActionTrigger) { type.Base<ActionTrigger>(); }

void ActionTrigger::Update() {
  if (!activated && forceRun) ActivateUnusual();
}

// No tag test: whatever the layer table lets reach the volume fires it.
void ActionTrigger::OnTriggerEnter(Collider&) { ActivateUnusual(); }

void ActionTrigger::ActivateUnusual() {
  if (activated) return;
  activated = true;
  actionToRunOnTrigger.Invoke();
}

// Appended on creation rather than before the first frame: contacts reach a component before
// its Start, and a trigger entered in the level's first frame must still end the level. Calls
// appended at run time always run after the level data's, so the order is the same.
void FinishActionTrigger::Awake() {
  ActionTrigger::Awake();
  actionToRunOnTrigger.AddListener([this] { FinishOperation(); });
}

void FinishActionTrigger::FinishOperation() {
  Log::Info("finishing level");
  StartRoutine(FinishAfterDelay());
}

Routine FinishActionTrigger::FinishAfterDelay() {
  co_await Seconds{kFinishDelay};
  if (GameManager* manager = GetWorld().FindObjectOfType<GameManager>()) manager->FinishLevel();
}

}  // namespace tf
