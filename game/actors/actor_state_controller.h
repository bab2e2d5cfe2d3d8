#pragma once
// Writes actor states through a reference, refusing a variable that already holds garbage:
// an undefined value there means something upstream corrupted the actor.
#include "game/common/game_types.h"

namespace tf {

class ActorStateController {
 public:
  // Each throws std::invalid_argument naming "actorStateReference" when the variable does not
  // hold a defined ActorState; the variable is then left as it was.
  void SetStateIdle(ActorState& actorStateReference) const;
  void SetStateMoving(ActorState& actorStateReference) const;
  void SetStateStopped(ActorState& actorStateReference) const;
  void SetStateOnlyRotated(ActorState& actorStateReference) const;
  void SetStateBusyDoingAction(ActorState& actorStateReference) const;

 private:
  static void Write(ActorState& actorStateReference, ActorState value);
};

}  // namespace tf
