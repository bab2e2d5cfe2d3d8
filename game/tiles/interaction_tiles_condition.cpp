/*
 * Polls the plates each frame until all are completed, then runs a fixed sequence of callbacks,
 * plate sinking and tweens. The conditionsPassed flag ends the polling, so a plate that loses its
 * rock afterwards changes nothing.
 */
#include "game/tiles/interaction_tiles_condition.h"

#include "engine/core/object.h"
#include "engine/tween/tween_path.h"

namespace tf {

TF_REGISTER_COMPONENT(InteractionTilesCondition) {
  type.Field("_tweenerPathID", &InteractionTilesCondition::_tweenerPathID)
      .Field("_tweenerAnimationID", &InteractionTilesCondition::_tweenerAnimationID)
      .Field("conditionsPassed", &InteractionTilesCondition::conditionsPassed)
      .Field("InteractableTiles", &InteractionTilesCondition::InteractableTiles)
      .Field("additionalAction", &InteractionTilesCondition::additionalAction);
}

void InteractionTilesCondition::Start() {
  // Gives the path the id by which Fire later starts it.
  if (auto* path = GetObject().GetComponent<TweenPath>()) path->SetId(_tweenerPathID);
}

void InteractionTilesCondition::Update() {
  if (conditionsPassed) return;
  conditionsPassed = AllPlatesCompleted();
  // The flag is already set at this point, so the sequence is not started again by a later frame.
  if (conditionsPassed) Fire();
}

// A plate that no longer exists counts as not completed; no plates at all pass.
bool InteractionTilesCondition::AllPlatesCompleted() const {
  for (const auto& plate : InteractableTiles) {
    const InteractableTile* p = plate.Get();
    if (!p || !p->interactionCompleted) return false;
  }
  return true;
}

void InteractionTilesCondition::Fire() {
  // Listeners come before the tweens: an elevator has to lock itself and take the player on before
  // its path starts.
  interactionDelegate.Invoke();
  additionalAction.Invoke();
  for (const auto& plate : InteractableTiles) {
    if (InteractableTile* p = plate.Get()) p->Interacted();
  }
  TweenComponent::PlayById(GetWorld(), _tweenerPathID);
  TweenComponent::PlayById(GetWorld(), _tweenerAnimationID);
}

}  // namespace tf
