/*
 * Replaces an ActorState variable after checking the value it still holds. The setters differ only
 * in the constant they pass to Write, which throws before assigning.
 */
#include "game/actors/actor_state_controller.h"

#include <fmt/format.h>

#include <stdexcept>

namespace tf {

void ActorStateController::Write(ActorState& actorStateReference, ActorState value) {
  // The check is on the old value, not the new one. It takes IDLE as the lowest state and
  // BUSY_DOING_ACTION as the highest, so a state added outside that range would make the next
  // write throw.
  const auto raw = static_cast<int32_t>(actorStateReference);
  if (raw < static_cast<int32_t>(ActorState::IDLE) || raw > static_cast<int32_t>(ActorState::BUSY_DOING_ACTION)) {
    throw std::invalid_argument(fmt::format(
        "The value of argument 'actorStateReference' ({}) is invalid for Enum type 'ActorState'.", raw));
  }
  actorStateReference = value;
}

void ActorStateController::SetStateIdle(ActorState& actorStateReference) const {
  Write(actorStateReference, ActorState::IDLE);
}
void ActorStateController::SetStateMoving(ActorState& actorStateReference) const {
  Write(actorStateReference, ActorState::MOVING);
}
void ActorStateController::SetStateStopped(ActorState& actorStateReference) const {
  Write(actorStateReference, ActorState::STOPPED);
}
void ActorStateController::SetStateOnlyRotated(ActorState& actorStateReference) const {
  Write(actorStateReference, ActorState::ONLY_ROTATED);
}
void ActorStateController::SetStateBusyDoingAction(ActorState& actorStateReference) const {
  Write(actorStateReference, ActorState::BUSY_DOING_ACTION);
}

}  // namespace tf
