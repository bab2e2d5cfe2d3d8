/*
 * Ends a level through a portal in two steps: EnablePortalFcorJumpIn turns on the collider that
 * Awake turned off, and ActivateUnusual starts the player's action and a routine that finishes the
 * level after a delay.
 */
#include "game/flow/portal_trigger.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/actors/player.h"
#include "game/flow/game_manager.h"

namespace tf {

TF_REGISTER_COMPONENT(PortalTrigger) {
  type.Field("activated", &PortalTrigger::activated)
      .Field("portalCollider", &PortalTrigger::portalCollider)
      .Op("ActivateUnusual", &PortalTrigger::ActivateUnusual)
      .Op("EnablePortalFcorJumpIn", &PortalTrigger::EnablePortalFcorJumpIn);
}

void PortalTrigger::Awake() {
  portalCollider = GetObject().GetComponent<Collider>();
  if (Collider* c = portalCollider.Get()) c->SetEnabled(false);
}

void PortalTrigger::ActivateUnusual() {
  if (activated) return;
  // Set before the routine starts, so a second call during the wait cannot start another one and
  // finish the level twice.
  activated = true;
  Player* player = Player::Instance();
  if (player && player->playerUnusualActions) player->playerUnusualActions->PortalActionC02L03();
  StartRoutine(FinishAfterDelay());
}

void PortalTrigger::EnablePortalFcorJumpIn() {
  if (Collider* c = portalCollider.Get()) c->SetEnabled(true);
}

Routine PortalTrigger::FinishAfterDelay() {
  co_await Seconds{kFinishDelay};
  if (GameManager* manager = GetWorld().FindObjectOfType<GameManager>()) manager->FinishLevel();
}

}  // namespace tf
