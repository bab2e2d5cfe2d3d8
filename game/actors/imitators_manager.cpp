/*
 * Start collects handles to the level's imitators and their movements, and both public switches go
 * through SetAll, which writes one value to each listed movement that still exists.
 */
#include "game/actors/imitators_manager.h"

#include "engine/core/world.h"
#include "game/actors/base_npc.h"
#include "game/actors/imitator_movement.h"

namespace tf {

SingletonSlot<ImitatorsManager> ImitatorsManager::_instance;

TF_REGISTER_COMPONENT(ImitatorsManager) {
  type.Field("imitatorMovements", &ImitatorsManager::imitatorMovements)
      .Field("imitators", &ImitatorsManager::imitators)
      .Op("StopAllImitatorsMovement", &ImitatorsManager::StopAllImitatorsMovement)
      .Op("StartAllImitatorsMovement", &ImitatorsManager::StartAllImitatorsMovement);
}

void ImitatorsManager::Awake() {
  _instance.Claim(*this);
}

void ImitatorsManager::Start() {
  // Cleared first because the list is a registered field and may already hold entries; otherwise
  // an imitator could be listed twice.
  imitators.clear();
  for (Imitator* i : GetWorld().FindObjectsOfType<Imitator>()) imitators.emplace_back(i);
  imitatorMovements.clear();
  for (ImitatorMovement* m : GetWorld().FindObjectsOfType<ImitatorMovement>()) imitatorMovements.emplace_back(m);
}

void ImitatorsManager::StopAllImitatorsMovement() { SetAll(false); }
void ImitatorsManager::StartAllImitatorsMovement() { SetAll(true); }

// Leaves the markers as they are: only a tap toggles them.
void ImitatorsManager::SetAll(bool imitate) {
  for (const auto& held : imitatorMovements) {
    // The value is assigned and not toggled, so repeating a switch changes nothing. Handles of
    // destroyed imitators resolve to null and are passed over.
    if (ImitatorMovement* m = held.Get()) m->imitatePlayerMovement = imitate;
  }
}

}  // namespace tf
