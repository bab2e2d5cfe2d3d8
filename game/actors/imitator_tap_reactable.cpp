/*
 * A tap arrives through React, which flips the marker and the imitation flag of the movement that
 * Start looked up among the parents. Start has to run first: until then the cached flag is false
 * and React returns at once. LockTap and UnlockTap work apart from this and touch only the
 * collider.
 */
#include "game/actors/imitator_tap_reactable.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/actors/base_npc.h"
#include "game/actors/imitator_movement.h"
#include "game/presentation/sound_cues.h"

namespace tf {

TF_REGISTER_COMPONENT(ImitatorTapReactable) {
  type.Field("imitator", &ImitatorTapReactable::imitator)
      .Field("imitatorMovement", &ImitatorTapReactable::imitatorMovement)
      .Field("_indicator", &ImitatorTapReactable::_indicator)
      .Field("_isIndicatorActive", &ImitatorTapReactable::_isIndicatorActive)
      .Field("_hasBothImitatorAndImitatorMovement", &ImitatorTapReactable::_hasBothImitatorAndImitatorMovement)
      .Op("React", &ImitatorTapReactable::React)
      .Op("LockTap", &ImitatorTapReactable::LockTap)
      .Op("UnlockTap", &ImitatorTapReactable::UnlockTap);
}

void ImitatorTapReactable::Start() {
  imitator = GetObject().GetComponentInParent<Imitator>();
  imitatorMovement = GetObject().GetComponentInParent<ImitatorMovement>();
  Object* indicator = _indicator.Get();
  // Without a marker the state starts as false, so React still has a defined value to flip.
  _isIndicatorActive = indicator && indicator->ActiveSelf();
  _hasBothImitatorAndImitatorMovement = imitator && imitatorMovement;
}

void ImitatorTapReactable::React() {
  if (!_hasBothImitatorAndImitatorMovement) return;
  ImitatorMovement* movement = imitatorMovement.Get();
  if (!movement || !imitator) return;  // gone since the start
  Log::Info(kToggleLog);
  // The marker and the movement flag are two independent toggles. After StopAllImitatorsMovement
  // has cleared the flag, a tap turns imitation on while a visible marker goes off.
  _isIndicatorActive = !_isIndicatorActive;
  // Without a marker the tap still switches the imitation: that is what the player asked for.
  if (Object* indicator = _indicator.Get()) indicator->SetActive(_isIndicatorActive);
  movement->imitatePlayerMovement = !movement->imitatePlayerMovement;
  // Read after the flip, so the cue names the new state: false becomes true and plays TWIN_ON.
  SoundCues::PlayShared(movement->imitatePlayerMovement ? SoundCues::TWIN_ON : SoundCues::TWIN_OFF);
}

void ImitatorTapReactable::LockTap() { SetTapCollider(false); }
void ImitatorTapReactable::UnlockTap() { SetTapCollider(true); }

void ImitatorTapReactable::SetTapCollider(bool enabled) {
  if (Collider* collider = GetObject().GetComponent<Collider>()) collider->SetEnabled(enabled);
}

}  // namespace tf
