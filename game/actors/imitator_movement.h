#pragma once
// An imitator's grid movement: it reads the same pending swipe as the player and, while its
// imitation is on, makes the same grid move from its own position, checked against its own
// surroundings. No message passes between the player and the imitators.
#include "engine/core/handle.h"
#include "game/actors/actor_movement.h"

namespace tf {

class ImitatorTapReactable;

class ImitatorMovement : public ActorMovement {
  TF_COMPONENT(ImitatorMovement)
 public:
  // Imitation on or off; level data gives the starting value.
  bool imitatePlayerMovement = false;
  Handle<ImitatorTapReactable> imitatorTapReactable;

  void Awake() override;
  void Start() override;
  void Update() override;
  bool LongMovementConditions() override;

  // Imitation on, and taps reach the imitator's tap target again.
  void TurnOnImitation();
  // Imitation off; with lockTapReactable, taps pass the tap target until TurnOnImitation.
  void TurnOffImitation(bool lockTapReactable);
  void TriggerMovement() { imitatePlayerMovement = !imitatePlayerMovement; }
  // Whether the imitator copies the player's moves now: its imitation is on and it may move.
  bool Imitating() const { return imitatePlayerMovement && movementAllowed; }
};

}  // namespace tf
