/*
 * Turns content events into animator parameter writes. FemaleTutorial writes to the animator
 * cached in Awake, PushLoopChooseMirror to the one passed in on state entry, and
 * PlaySpecialAnimation routes both trigger callbacks through SetSpecial. Without an animator, the
 * two components do nothing.
 */
#include "game/actors/character_animation.h"

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/common/game_random.h"

namespace tf {

// These strings must match the parameter names in the animator controller, so rename them in both
// places.
const int32_t FemaleTutorial::sit = Animator::StringToHash("Sit");
const int32_t FemaleTutorial::walk = Animator::StringToHash("Walk");
const int32_t FemaleTutorial::nivraPush = Animator::StringToHash("NivraPush");
const int32_t FemaleTutorial::nivraStopPush = Animator::StringToHash("NivraStopPush");
const int32_t PushLoopChooseMirror::mirror = Animator::StringToHash("Mirror");

TF_REGISTER_COMPONENT(FemaleTutorial) {
  type.Op("StartFemaleWalkAnimation", &FemaleTutorial::StartFemaleWalkAnimation)
      .Op("StopFemaleWalkAnimation", &FemaleTutorial::StopFemaleWalkAnimation)
      .Op("SitFemale", &FemaleTutorial::SitFemale)
      .Op("StartPushFemale", &FemaleTutorial::StartPushFemale)
      .Op("StopPushFemale", &FemaleTutorial::StopPushFemale);
}

TF_REGISTER_COMPONENT(PlaySpecialAnimation) {}

TF_REGISTER_STATE_BEHAVIOUR(PushLoopChooseMirror);
TF_REGISTER_STATE_BEHAVIOUR(WalkStateBehaviour);

void FemaleTutorial::Awake() { _animator = GetObject().GetComponent<Animator>(); }

void FemaleTutorial::StartFemaleWalkAnimation() {
  // Walking is a bool, held until StopFemaleWalkAnimation clears it; sitting and pushing are
  // triggers, so they have no clearing call.
  if (Animator* a = _animator.Get()) a->SetBool(walk, true);
}
void FemaleTutorial::StopFemaleWalkAnimation() {
  if (Animator* a = _animator.Get()) a->SetBool(walk, false);
}
void FemaleTutorial::SitFemale() {
  if (Animator* a = _animator.Get()) a->SetTrigger(sit);
}
void FemaleTutorial::StartPushFemale() {
  if (Animator* a = _animator.Get()) a->SetTrigger(nivraPush);
}
void FemaleTutorial::StopPushFemale() {
  if (Animator* a = _animator.Get()) a->SetTrigger(nivraStopPush);
}

void PushLoopChooseMirror::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  // The comparison is strict: of the values 0 to 99, only 51 to 99 mirror the loop, and 50 does
  // not.
  animator.SetBool(mirror, GameRandom::Range(0, 100) > 50);
}

void PlaySpecialAnimation::OnTriggerEnter(Collider& other) { SetSpecial(other, true); }
void PlaySpecialAnimation::OnTriggerExit(Collider& other) { SetSpecial(other, false); }

void PlaySpecialAnimation::SetSpecial(Collider& other, bool on) {
  // The filter covers exits as well as entries, so another object leaving the volume does not end
  // the animation while the player is still inside.
  if (!other.GetObject().CompareTag(kPlayerTag)) return;
  if (Animator* animator = GetObject().GetComponent<Animator>()) animator->SetBool(kSpecialParameter, on);
}

}  // namespace tf
