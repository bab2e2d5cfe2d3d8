#pragma once
// The shared push speed that every actor keeps current; rocks read it when a slide starts.
#include "game/actors/actor_movement.h"

namespace tf {

inline float RockPushMoveSpeed() { return ActorMovement::rockPushMoveSpeedReadonly; }

}  // namespace tf
