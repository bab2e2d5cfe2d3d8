/*
 * An elevator listens to two events on its own object: the condition, which locks the tile and
 * holds its riders, and the end of the path, which unlocks it and frees the player. Nothing here
 * moves the tile; the path does. The remaining operations are exposed by name so that content can
 * call them to attach or detach rocks and imitators. Player input is shared through the static
 * PlayerMovement::playerCanMove.
 */
#include "game/tiles/elevator_tile.h"

#include "engine/tween/tween_path.h"
#include "game/actors/imitator_movement.h"
#include "game/actors/player.h"
#include "game/actors/player_animator.h"
#include "game/actors/player_movement.h"
#include "game/rocks/rock_entity.h"

namespace tf {

TF_REGISTER_COMPONENT(ElevatorTile) {
  type.Base<SingleTile>()
      .Field("staticElevator", &ElevatorTile::staticElevator)
      .Op("OnCompleteAction", &ElevatorTile::OnCompleteAction)
      .Op("OnStartAction", &ElevatorTile::OnStartAction)
      .Op("OnStartAttachRock", &ElevatorTile::OnStartAttachRock)
      .Op("OnCompleteDetachRock", &ElevatorTile::OnCompleteDetachRock)
      .Op("DetachOther", &ElevatorTile::DetachOther)
      .Op("DetachImitator", &ElevatorTile::DetachImitator);
}

void ElevatorTile::Awake() {
  SingleTile::Awake();
  type = TileTypes::ELEVATOR;
  _scaleDown = false;
  // Looked up here because Start needs the handle to register its listener.
  _interactionCondition.Reset(GetObject().GetComponent<InteractionTilesCondition>());
}

void ElevatorTile::Start() {
  SingleTile::Start();
  const Handle<ElevatorTile> self(this);
  InteractionTilesCondition* condition = _interactionCondition.Get();
  // A static elevator skips only this listener; the path listener below is registered either way.
  if (!staticElevator && condition) {
    condition->interactionDelegate.AddListener([self] {
      if (ElevatorTile* e = self.Get()) e->OnConditionPassed();
    });
  }
  if (auto* path = GetObject().GetComponent<TweenPath>()) {
    path->onComplete.AddListener([self] {
      if (ElevatorTile* e = self.Get()) e->OnCompleteAction();
    });
  }
}

void ElevatorTile::OnConditionPassed() {
  LockTile();
  if (hasPlayer) {
    // Input is blocked before the player becomes a child, so no new step is meant to begin during
    // the ride. OnCompleteAction gives it back.
    PlayerMovement::playerCanMove = false;
    if (PlayerAnimator* animator = PlayerAnimator::Instance()) animator->StopWalking();
    if (Player* player = Player::Instance()) player->GetObject().SetParent(&GetObject(), true);
  }
  if (hasImitator) {
    // The imitator is only held still, not made a child. In this class DetachImitator is what
    // allows it to move again.
    if (ImitatorMovement* imitator = ImitatorOnTile()) imitator->movementAllowed = false;
  }
}

void ElevatorTile::OnCompleteAction() {
  UnlockTile();
  // The tile is unlocked even when it is empty, but input is returned only if the player is on it
  // at this moment.
  if (!hasPlayer) return;
  if (Player* player = Player::Instance()) player->GetObject().SetParent(nullptr, true);
  PlayerMovement::playerCanMove = true;
}

void ElevatorTile::OnStartAction() {
  if (!hasPlayer) return;
  PlayerMovement::DisablePlayerMovement();
  if (PlayerMovement* movement = PlayerMovement::Instance()) {
    movement->ClearMovement();
    movement->StopMoveAlongAxis();
  }
}

void ElevatorTile::OnStartAttachRock() {
  if (RockEntity* rock = thisTileRockEntity.Get()) rock->GetObject().SetParent(&GetObject(), true);
}

void ElevatorTile::OnCompleteDetachRock() {
  if (RockEntity* rock = thisTileRockEntity.Get()) rock->GetObject().SetParent(nullptr, true);
}

namespace {
// A rock or an actor: what rides a tile. An actor's sensors (its ground checker, its side
// checkers) are its children and ride with it.
bool IsRider(const Object& child) {
  return child.GetComponent<RockEntity>() || child.CompareTag("Player") || child.CompareTag("Imitator");
}
}  // namespace

void ElevatorTile::DetachOther() {
  // The riders are the elevator's children; the last collider seen in its volume is often only
  // a sensor of an actor standing here or next door.
  const std::vector<Object*>& children = GetObject().Children();
  // Runs from the back because SetParent takes a child out of the list being walked: with children
  // 0, 1 and 2, removing 2 leaves 0 and 1 in place. The inner bounds check covers a list that
  // shrank by more than one.
  for (size_t i = children.size(); i-- > 0;) {
    if (i < children.size() && IsRider(*children[i])) children[i]->SetParent(nullptr, true);
  }
}

ImitatorMovement* ElevatorTile::ImitatorOnTile() const {
  // The recorded object may be a sensor below the actor, so the search goes up through its
  // parents.
  const Object* standing = objectOnThisTile.Get();
  return standing ? standing->GetComponentInParent<ImitatorMovement>() : nullptr;
}

void ElevatorTile::DetachImitator() {
  ImitatorMovement* imitator = ImitatorOnTile();
  if (!imitator) return;
  imitator->GetObject().SetParent(nullptr, true);
  imitator->movementAllowed = true;
}

}  // namespace tf
