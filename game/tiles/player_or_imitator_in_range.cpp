/*
 * Entries and exits of actors switch a platform between resting and bobbing, and move a gate along
 * with it. Start records the resting height that every return aims for. Each direction is also
 * exposed as separate operations, so content can move the gate or the platform alone; those calls
 * leave isInRange untouched.
 */
#include "game/tiles/player_or_imitator_in_range.h"

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "game/common/project_layers.h"

namespace tf {

TF_REGISTER_COMPONENT(PlayerOrImitatorInRange) {
  type.Field("isInRange", &PlayerOrImitatorInRange::isInRange)
      .Field("gate", &PlayerOrImitatorInRange::gate)
      .Field("gateOffset", &PlayerOrImitatorInRange::gateOffset)
      .Field("originElevatorPosition", &PlayerOrImitatorInRange::originElevatorPosition)
      .Field("upDownAnimation", &PlayerOrImitatorInRange::upDownAnimation)
      .Op("LowerTheGate", &PlayerOrImitatorInRange::LowerTheGate)
      .Op("RaiseTheGate", &PlayerOrImitatorInRange::RaiseTheGate)
      .Op("StopUpDownMovement", &PlayerOrImitatorInRange::StopUpDownMovement)
      .Op("StartUpDownMovement", &PlayerOrImitatorInRange::StartUpDownMovement)
      .Op("TweenToOriginPosition", &PlayerOrImitatorInRange::TweenToOriginPosition);
}

Object& PlayerOrImitatorInRange::Platform() const {
  Object* parent = GetObject().Parent();
  // Without a parent the trigger's own object is moved, so callers always get an object.
  return parent ? *parent : GetObject();
}

bool PlayerOrImitatorInRange::IsActor(const Collider& other) {
  const Object& o = other.GetObject();
  // The tag must be on the collider's own object; parents are not consulted.
  return o.CompareTag(ProjectTags::kImitator) || o.CompareTag(ProjectTags::kPlayer);
}

void PlayerOrImitatorInRange::Start() { originElevatorPosition = Platform().GetTransform().Position(); }

void PlayerOrImitatorInRange::OnTriggerEnter(Collider& other) {
  if (!IsActor(other)) return;
  LowerTheGate();
  // The bobbing must stop before the return starts, or two tweens would drive the same height.
  StopUpDownMovement();
  TweenToOriginPosition();
  isInRange = true;
}

void PlayerOrImitatorInRange::OnTriggerExit(Collider& other) {
  if (!IsActor(other)) return;
  RaiseTheGate();
  StartUpDownMovement();
  isInRange = false;
}

void PlayerOrImitatorInRange::MoveGate(float by) {
  Object* g = gate.Get();
  if (!g) return;
  // The target is relative to the gate's local height at the time of the call: at 2 with a
  // gateOffset of 3, lowering aims at -1.
  Tweens::LocalMoveY(GetWorld(), *g, g->GetTransform().LocalPosition().y + by, kGateSeconds)
      .SetEase(Ease::InOutCubic)
      .SetLink(*this);
}

void PlayerOrImitatorInRange::LowerTheGate() { MoveGate(-gateOffset); }
void PlayerOrImitatorInRange::RaiseTheGate() { MoveGate(gateOffset); }

void PlayerOrImitatorInRange::StopUpDownMovement() {
  if (TweenAnimation* animation = upDownAnimation.Get()) {
    if (Tween t = animation->GetTween()) t.Pause();
    animation->DOKill();
  }
  // A bobbing started at an earlier exit would go on fighting the return to the origin.
  _bobbing.Kill();
}

void PlayerOrImitatorInRange::TweenToOriginPosition() {
  // Only the height is restored; x and z of the recorded position are not used.
  Tweens::MoveY(GetWorld(), Platform(), originElevatorPosition.y, kReturnSeconds).SetEase(Ease::InOutQuad).SetLink(*this);
}

void PlayerOrImitatorInRange::StartUpDownMovement() {
  Object& platform = Platform();
  // Swings between the current height and kBobHeight above it, two seconds each way: from 1 up to
  // 1.166667 and back. The tween is kept so that the next entry can kill it.
  _bobbing = Tweens::MoveY(GetWorld(), platform, platform.GetTransform().Position().y + kBobHeight, kBobSeconds)
                 .SetEase(Ease::InOutQuad)
                 .SetLoops(kEndlessLoops, LoopType::Yoyo)
                 .SetLink(*this);
}

}  // namespace tf
