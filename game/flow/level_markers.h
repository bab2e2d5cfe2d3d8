#pragma once
// Small level components: the checkpoint that saves the player's position, the level-start
// hook, and two trigger volumes without behaviour of their own.
#include "engine/core/component.h"
#include "engine/data/callback_list.h"
#include "engine/data/type_registry.h"

namespace tf {

// Saves the player's position every time the player enters the volume.
class SaveLevelState : public Component {
  TF_COMPONENT(SaveLevelState)
 public:
  void OnTriggerEnter(Collider& other) override;
};

// Runs the level-start callbacks 0.1 s after the level starts, in the tween system's time.
class StartingPoint : public Component {
  TF_COMPONENT(StartingPoint)
 public:
  static constexpr float kDelay = 0.1f;
  CallbackList onCompleteAction;
  void Start() override;
};

// Placed in levels for their volumes; they react to nothing.
class EnablePlayerMovementTrigger : public Component {
  TF_COMPONENT(EnablePlayerMovementTrigger)
};

class PreventStuckMovement : public Component {
  TF_COMPONENT(PreventStuckMovement)
};

}  // namespace tf
