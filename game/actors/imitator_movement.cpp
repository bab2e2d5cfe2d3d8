#include "game/actors/imitator_movement.h"

#include "engine/core/object.h"
#include "game/actors/imitator_tap_reactable.h"
#include "game/input/swipes.h"

namespace tf {

TF_REGISTER_COMPONENT(ImitatorMovement) {
  type.Base<ActorMovement>()
      .Field("imitatePlayerMovement", &ImitatorMovement::imitatePlayerMovement)
      .Field("imitatorTapReactable", &ImitatorMovement::imitatorTapReactable)
      .Op("TurnOnImitation", &ImitatorMovement::TurnOnImitation)
      .Op("TurnOffImitation", &ImitatorMovement::TurnOffImitation)
      .Op("TriggerMovement", &ImitatorMovement::TriggerMovement);
}

void ImitatorMovement::Awake() {
  ActorMovement::Awake();
  isPlayer = false;
  imitatorTapReactable = GetObject().GetComponentInChildren<ImitatorTapReactable>(true);
}

// The axes keep their level-data values (the player's start-up resets its own).
void ImitatorMovement::Start() { ActorMovement::Start(); }

void ImitatorMovement::Update() {
  ActorMovement::Update();
  if (Imitating() && ReadyForSwipe()) MovementHandler(Swipes::currentlyEndedDirection);
}

// A walk under a long press goes on only while the imitator may copy at all.
bool ImitatorMovement::LongMovementConditions() { return Imitating() && ActorMovement::LongMovementConditions(); }

void ImitatorMovement::TurnOnImitation() {
  imitatePlayerMovement = true;
  if (ImitatorTapReactable* tap = imitatorTapReactable.Get()) tap->UnlockTap();
}

void ImitatorMovement::TurnOffImitation(bool lockTapReactable) {
  imitatePlayerMovement = false;
  if (!lockTapReactable) return;
  if (ImitatorTapReactable* tap = imitatorTapReactable.Get()) tap->LockTap();
}

}  // namespace tf
