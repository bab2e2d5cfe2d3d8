/*
 * Turns an object's forward direction towards a point in capped steps, one per frame. RotateTo and
 * RotateCr raise actorRotating and hand over to TurningLoop, which turns through
 * RotatePlayerProperly and RotateTowards. Elapsed time ends the turn, not the angle reached.
 */
#include "game/actors/actor_rotator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace tf {

TF_REGISTER_COMPONENT(ActorRotator) {
  type.Field("actorRotating", &ActorRotator::actorRotating).Field("turningStep", &ActorRotator::turningStep);
}

Vec3 RotateTowards(const Vec3& from, const Vec3& to, float maxRadians) {
  const float fromLen = glm::length(from);
  const float toLen = glm::length(to);
  // A target at the object's own position gives a zero vector, which has no direction, so the
  // facing stays.
  if (fromLen < 1e-6f || toLen < 1e-6f) return from;
  const Vec3 a = from / fromLen;
  const Vec3 b = to / toLen;
  // Rounding can push the dot product just past 1, where acos returns NaN; the clamp prevents
  // that.
  const float angle = std::acos(std::clamp(glm::dot(a, b), -1.f, 1.f));
  if (angle <= maxRadians) return b * fromLen;
  Vec3 axis = glm::cross(a, b);
  if (glm::length(axis) < 1e-6f) {
    // Opposite directions: turn about world up when possible, as a character would.
    axis = glm::cross(a, kUp);
    // When a is itself vertical, kUp cannot serve as the axis, so X does.
    axis = glm::length(axis) < 1e-6f ? Vec3{1.f, 0.f, 0.f} : kUp;
  }
  return glm::angleAxis(maxRadians, glm::normalize(axis)) * a * fromLen;
}

void ActorRotator::RotatePlayerProperly(const Vec3& target, Object& source, float stepModifier) {
  Transform& t = source.GetTransform();
  const Vec3 wanted = target - t.Position();
  const float dt = source.GetWorld().GetTime().deltaTime;
  const Vec3 facing = RotateTowards(t.Forward(), wanted, dt * stepModifier);
  if (glm::length(facing) < 1e-6f) return;
  t.SetRotation(LookRotation(facing, kUp));
}

Routine ActorRotator::RotateTo(Vec3 target, MoveAxes prevMoveAxis, MoveAxes currentMoveAxis) {
  actorRotating = true;
  if (prevMoveAxis == currentMoveAxis) {
    actorRotating = false;
    co_return;
  }
  co_await TurningLoop(0.f, target);
}

Routine ActorRotator::RotateCr(float elapsed, Vec3 tar) {
  actorRotating = true;
  co_await TurningLoop(elapsed, tar);
}

Routine ActorRotator::TurningLoop(float elapsed, Vec3 target) {
  // The routine belongs to another component; stop quietly if this rotator goes first.
  const Handle<ActorRotator> self(this);
  for (;;) {
    if (!self) co_return;
    // With frames of 0.125 s from 0, three steps run (0.125, 0.25, 0.375) and the fourth pass
    // lowers the flag.
    if (elapsed >= kTurnDuration) {
      actorRotating = false;
      co_return;
    }
    elapsed += GetWorld().GetTime().deltaTime;
    RotatePlayerProperly(target, GetObject(), turningStep);
    co_await NextFrame{};
  }
}

}  // namespace tf
