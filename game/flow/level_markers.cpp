/*
 * Saves the player when a checkpoint is entered and runs a level's start callbacks after a short
 * wait. The checkpoint has no latch, so each entry saves again. The other two types are only
 * registered, so that level data can name them.
 */
#include "game/flow/level_markers.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "game/actors/player.h"

namespace tf {

TF_REGISTER_COMPONENT(SaveLevelState) {}
TF_REGISTER_COMPONENT(StartingPoint) { type.Field("onCompleteAction", &StartingPoint::onCompleteAction); }
TF_REGISTER_COMPONENT(EnablePlayerMovementTrigger) {}
TF_REGISTER_COMPONENT(PreventStuckMovement) {}

void SaveLevelState::OnTriggerEnter(Collider& other) {
  if (!other.GetObject().CompareTag("Player")) return;
  Log::Info("Save data on checkpoint: " + GetObject().Name());
  if (Player* player = Player::Instance()) player->Save();
}

// A tween to where the object already is: its only effect is the timed completion.
void StartingPoint::Start() {
  Object& self = GetObject();
  // The completion captures a handle, not `this`: if the component is gone by then, Get returns
  // null and nothing is invoked.
  const Handle<StartingPoint> me(this);
  Tweens::Move(GetWorld(), self, self.GetTransform().Position(), kDelay)
      .SetEase(Ease::InOutQuad)
      .SetLink(*this)
      .OnComplete([me] {
        if (StartingPoint* s = me.Get()) s->onCompleteAction.Invoke();
      });
}

}  // namespace tf
