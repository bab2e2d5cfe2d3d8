/*
 * Moves its object towards a target in Update, then measures the distance in LateUpdate, after
 * that frame's step, and respawns it once near. Without a target both do nothing.
 */
#include "game/rocks/deco_rock_pusher.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace tf {

TF_REGISTER_COMPONENT(DecoRockPusher) {
  type.Field("respawnHere", &DecoRockPusher::respawnHere)
      .Field("target", &DecoRockPusher::target)
      .Field("speed", &DecoRockPusher::speed)
      .Op("Respawn", &DecoRockPusher::Respawn);
}

void DecoRockPusher::Start() {
  _defaultSpeed = 0.5f;
  // With the limit at 0.1, a speed of 0.05 becomes 0.5 while 0.2 stays; a negative speed is also
  // left alone.
  if (speed >= 0.f && speed <= kSlowestSpeed) speed = _defaultSpeed;
}

void DecoRockPusher::Update() {
  const Object* goal = target.Get();
  if (!goal) return;
  Transform& t = GetTransform();
  t.SetPosition(MoveTowards(t.Position(), goal->GetTransform().Position(), speed * GetWorld().GetTime().deltaTime));
}

void DecoRockPusher::LateUpdate() {
  const Object* goal = target.Get();
  if (goal && Distance(GetTransform().Position(), goal->GetTransform().Position()) <= kRespawnDistance) Respawn();
}

void DecoRockPusher::Respawn() {
  // Copies the local position, so the rock lands exactly on the respawn point when both share a
  // parent.
  if (const Object* from = respawnHere.Get()) GetTransform().SetLocalPosition(from->GetTransform().LocalPosition());
}

}  // namespace tf
