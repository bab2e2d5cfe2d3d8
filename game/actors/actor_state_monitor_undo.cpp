/*
 * Finds the ActorMovement on its own object in Start and copies its actorState each Update; while
 * the handle is empty, the last copied value stays.
 */
#include "game/actors/actor_state_monitor_undo.h"

#include "engine/core/object.h"
#include "game/actors/actor_movement.h"

namespace tf {

TF_REGISTER_COMPONENT(ActorStateMonitorUndo) {
  type.Field("actorMovement", &ActorStateMonitorUndo::actorMovement)
      .Field("monitoredActorState", &ActorStateMonitorUndo::monitoredActorState);
}

void ActorStateMonitorUndo::Start() { actorMovement = GetObject().GetComponent<ActorMovement>(); }

void ActorStateMonitorUndo::Update() {
  if (ActorMovement* movement = actorMovement.Get()) monitoredActorState = movement->actorState;
}

}  // namespace tf
