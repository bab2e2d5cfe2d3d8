#pragma once
// Mirrors an actor's state every frame, so that undo content can read it from one place.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "game/common/game_types.h"

namespace tf {

class ActorMovement;

class ActorStateMonitorUndo : public Component {
  TF_COMPONENT(ActorStateMonitorUndo)
 public:
  Handle<ActorMovement> actorMovement;
  ActorState monitoredActorState = ActorState::IDLE;

  void Start() override;
  void Update() override;
};

}  // namespace tf
