#pragma once
// Turns an actor to face where it goes or where it was refused. A turn lasts until 0.3 s of
// frame time have accumulated and doubles as a short input lock (actorRotating).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/type_registry.h"
#include "engine/routine/routine.h"
#include "game/common/game_types.h"

namespace tf {

class ActorRotator : public Component {
  TF_COMPONENT(ActorRotator)
 public:
  static constexpr float kTurnDuration = 0.3f;

  bool actorRotating = false;
  float turningStep = 0.f;  // radians per second; level data

  // Turn towards target unless the two axes are equal. Started by the caller on its own
  // component, so the turn ends with the caller.
  Routine RotateTo(Vec3 target, MoveAxes prevMoveAxis, MoveAxes currentMoveAxis);
  // Turn towards tar, counting elapsed as time already spent.
  Routine RotateCr(float elapsed, Vec3 tar);
  // One turning step of source towards target, at most frame time x stepModifier radians.
  static void RotatePlayerProperly(const Vec3& target, Object& source, float stepModifier);

 private:
  Routine TurningLoop(float elapsed, Vec3 target);
};

// Rotates from towards to by at most maxRadians, keeping the length of from.
Vec3 RotateTowards(const Vec3& from, const Vec3& to, float maxRadians);

}  // namespace tf
