#pragma once
// The undo of a push sends the rock back onto the tile its pusher walked onto. The pusher steps
// back first, onto the tile it came from (which the same undo grows back), so that no undo
// leaves an actor standing inside a rock.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace tf {

class ActorMovement;
class Object;
class SingleTile;
class World;

struct ActorStepBack {
  Handle<ActorMovement> actor;
  Handle<SingleTile> from;  // where the rock goes back to
  Handle<SingleTile> to;    // one tile further along `away`
};

// Every actor standing on `rockHome`, each with the tile one step further along `away` (the
// direction in which the rock goes back). False when one of them has no free tile there that
// is, or is about to be, whole again.
bool PlanActorStepBacks(World& world, Object& rockHome, Vec3 away, std::vector<ActorStepBack>& out);
// Walks the actor back over `seconds`, the time the rock takes to slide back: the two end
// together, so that no move (a swipe waits meanwhile) starts while the rock is still on its way
// onto the tile the actor just left. It ends as a child of its tile, as after any move.
void StartActorStepBack(const ActorStepBack& step, float seconds);

}  // namespace tf
