/*
 * Named methods become writes of animation parameters through three small helpers. Walking is held
 * as two booleans that take turns from step to step, while the other poses use triggers, which
 * their Stop methods reset. Awake has to find the Animator before any call takes effect, and Start
 * then hands it the avatar name.
 */
#include "game/actors/player_animator.h"

#include "engine/animation/animator.h"
#include "engine/core/object.h"

namespace tf {

SingletonSlot<PlayerAnimator> PlayerAnimator::_instance;

TF_REGISTER_COMPONENT(PlayerAnimator) {
  type.Field("_mainAvatar", &PlayerAnimator::_mainAvatar)
      .Field("nextWalkingLeg", &PlayerAnimator::nextWalkingLeg)
      .Op("StartWalking", &PlayerAnimator::StartWalking)
      .Op("StopWalking", &PlayerAnimator::StopWalking)
      .Op("StartPushing", &PlayerAnimator::StartPushing)
      .Op("StopPushing", &PlayerAnimator::StopPushing)
      .Op("StartSit", &PlayerAnimator::StartSit)
      .Op("StopSit", &PlayerAnimator::StopSit)
      .Op("StartLookDown", &PlayerAnimator::StartLookDown)
      .Op("StopLookDown", &PlayerAnimator::StopLookDown)
      .Op("StartKneel", &PlayerAnimator::StartKneel)
      .Op("StopKneel", &PlayerAnimator::StopKneel)
      .Op("StartUp", &PlayerAnimator::StartUp)
      .Op("StopUp", &PlayerAnimator::StopUp)
      .Op("StartScared", &PlayerAnimator::StartScared)
      .Op("StopScared", &PlayerAnimator::StopScared)
      .Op("StartHoldingDown", &PlayerAnimator::StartHoldingDown)
      .Op("StopHoldingDown", &PlayerAnimator::StopHoldingDown)
      .Op("StartPortalWalkIn", &PlayerAnimator::StartPortalWalkIn)
      .Op("StopPortalWalkIn", &PlayerAnimator::StopPortalWalkIn);
}

void PlayerAnimator::Awake() {
  _instance.Claim(*this);
  _animator = GetObject().GetComponent<Animator>();
  // Overrides whatever the registered field was given, so the first step is always the WALKING
  // leg.
  nextWalkingLeg = 0;
}

void PlayerAnimator::Start() {
  Animator* animator = _animator.Get();
  // An empty name means no override, and the Animator keeps the avatar it has. Waiting until Start
  // lets PlayerFigure write its choice into _mainAvatar during Awake.
  if (animator && !_mainAvatar.empty()) animator->SetAvatar(_mainAvatar);
}

void PlayerAnimator::SetBool(const char* name, bool value) {
  // The handle is resolved on each call because the Animator can go away while this component
  // lives on; the request is then dropped. The two trigger helpers follow the same rule.
  if (Animator* animator = _animator.Get()) animator->SetBool(name, value);
}
void PlayerAnimator::SetTrigger(const char* name) {
  if (Animator* animator = _animator.Get()) animator->SetTrigger(name);
}
void PlayerAnimator::ResetTrigger(const char* name) {
  if (Animator* animator = _animator.Get()) animator->ResetTrigger(name);
}

// The legs alternate across stops, pushes and refused moves: only a walk step advances them.
void PlayerAnimator::StartWalking() {
  // From 0, successive steps set WALKING, WALKING_MIRROR, WALKING and so on. A number other than 1
  // takes the else branch, so the sequence recovers from a stray value. Neither branch clears the
  // other leg's boolean; that is left to StopWalking.
  if (nextWalkingLeg == 1) {
    SetBool(WALKING_MIRROR, true);
    nextWalkingLeg = 0;
  } else {
    SetBool(WALKING, true);
    nextWalkingLeg = 1;
  }
}

void PlayerAnimator::StopWalking() {
  // Both are cleared because nextWalkingLeg has already moved on: after a WALKING step it is 1 and
  // no longer tells which boolean is set.
  SetBool(WALKING, false);
  SetBool(WALKING_MIRROR, false);
}

void PlayerAnimator::StartPushing() { SetTrigger(PUSHING); }
// Only the trigger is reset here; unlike StopWalking, no boolean is written.
void PlayerAnimator::StopPushing() { ResetTrigger(PUSHING); }
void PlayerAnimator::StartSit() { SetTrigger(SITTING); }
void PlayerAnimator::StopSit() { ResetTrigger(SITTING); }
// Nothing looks down on request; the content only ever clears the trigger.
void PlayerAnimator::StartLookDown() {}
void PlayerAnimator::StopLookDown() { ResetTrigger(LOOK_DOWN); }
void PlayerAnimator::StartKneel() { SetTrigger(KNEEL); }
void PlayerAnimator::StopKneel() { ResetTrigger(KNEEL); }
void PlayerAnimator::StartUp() { SetTrigger(UP); }
void PlayerAnimator::StopUp() { ResetTrigger(UP); }
void PlayerAnimator::StartScared() { SetTrigger(SCARED); }
void PlayerAnimator::StopScared() { ResetTrigger(SCARED); }
void PlayerAnimator::StartHoldingDown() { SetTrigger(HOLDING_DOWN); }
void PlayerAnimator::StopHoldingDown() { ResetTrigger(HOLDING_DOWN); }
void PlayerAnimator::StartPortalWalkIn() { SetTrigger(PORTAL_WALK_IN); }
void PlayerAnimator::StopPortalWalkIn() { ResetTrigger(PORTAL_WALK_IN); }

bool PlayerAnimator::IsAnimationPlaying(const std::string& animationString) const {
  const Animator* animator = _animator.Get();
  // The name must match exactly, including case. Without an Animator the answer is false, the same
  // as for a different state.
  return animator && animator->GetCurrentStateName(0) == animationString;
}

}  // namespace tf
