/*
 * Gives an actor without an identity the default one on Awake; an empty string counts as set.
 */
#include "game/actors/actor.h"

namespace tf {

TF_REGISTER_COMPONENT(Actor) { type.Field("actor_id", &Actor::actor_id); }

void Actor::Awake() {
  if (!actor_id) actor_id = kDefaultActorId;
}

const std::string& Actor::ActorId() const {
  static const std::string none;
  return actor_id ? *actor_id : none;
}

}  // namespace tf
