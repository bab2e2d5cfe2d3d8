/*
 * Trigger entries sort arrivals into player, imitator or rock. The first two start a height tween
 * whose end invokes completeActions; a rock is attached and starts the tweens placed on the tile.
 * OnCompleteAction is a separate operation that detaches the load and clears canMove, after which
 * entries are ignored. _toDetach links the two halves: the carry methods fill it and Release reads
 * it.
 */
#include "game/tiles/moving_tile.h"

#include "engine/tween/tween_component.h"
#include "engine/tween/tweens.h"
#include "game/actors/imitator_movement.h"
#include "game/actors/player.h"
#include "game/actors/player_animator.h"
#include "game/actors/player_movement.h"
#include "game/common/game_random.h"

namespace tf {

TF_REGISTER_COMPONENT(MovingTile) {
  type.Base<SingleTile>()
      .Field("_otherAttachPoint", &MovingTile::_otherAttachPoint)
      .Field("_shouldDetectRocks", &MovingTile::_shouldDetectRocks)
      .Field("_toDetach", &MovingTile::_toDetach)
      .Field("completeActions", &MovingTile::completeActions)
      .Field("canMove", &MovingTile::canMove)
      .Field("manuallyAttachedObject", &MovingTile::manuallyAttachedObject)
      .Field("moveDelayY", &MovingTile::moveDelayY)
      .Field("moveDurationY", &MovingTile::moveDurationY)
      .Field("moveTargetPosY", &MovingTile::moveTargetPosY)
      .Op("OnCompleteAction", &MovingTile::OnCompleteAction)
      .Op("OnStartAction", &MovingTile::OnStartAction);
}

namespace {
void StopPlayersSteps() {
  if (PlayerMovement* movement = PlayerMovement::Instance()) {
    movement->ClearMovement();
    movement->StopMoveAlongAxis();
  }
}
}  // namespace

void MovingTile::Awake() {
  SingleTile::Awake();
  type = TileTypes::MOVING;
}

void MovingTile::Start() {
  SingleTile::Start();
  _scaleDown = false;
  // An object assigned in content rides from the start, without having to enter the trigger;
  // Release lets it go as well.
  if (Object* carried = manuallyAttachedObject.Get()) carried->SetParent(&GetObject(), true);
}

void MovingTile::OnTriggerEnter(Collider& other) {
  if (!canMove || type != TileTypes::MOVING) return;
  Object& arriving = other.GetObject();
  objectOnThisTile.Reset(&arriving);
  // Actors are recognised by the tag of the collider's parent, since their sensors are children; a
  // rock is recognised by its own tag.
  Object* parent = arriving.Parent();
  if (parent && parent->CompareTag("Player")) CarryPlayer();
  if (parent && parent->CompareTag("Imitator")) CarryImitator(*parent);
  if (arriving.CompareTag("Rock") && _shouldDetectRocks) TakeRock(arriving);
}

void MovingTile::CarryPlayer() {
  PlayerMovement::playerCanMove = false;
  if (Player* player = Player::Instance()) {
    Object* attachTo = _otherAttachPoint.Get();
    // The player can hang on another object than the tile itself. Whichever parent is used,
    // _toDetach remembers the player, so Release need not know it.
    player->GetObject().SetParent(attachTo ? attachTo : &GetObject(), true);
    _toDetach.Reset(&player->GetObject());
  }
  PlayerAnimator* animator = PlayerAnimator::Instance();
  if (animator) animator->StopWalking();
  StartHeightTween();
  // Draws run from 0 to 99, so 34 to 99 pass: 66 cases in 100.
  if (GameRandom::Range(0, 100) > kScaredAbove && animator) animator->StartScared();
}

void MovingTile::CarryImitator(Object& imitator) {
  ImitatorMovement* movement = imitator.GetComponent<ImitatorMovement>();
  if (!movement) return;
  movement->TurnOffImitation(true);
  const Handle<ImitatorMovement> held(movement);
  // Imitation resumes through the end of the height tween, not through Release. The handle is
  // checked then because the imitator may be gone by the end of the ride.
  completeActions.AddListener([held] {
    if (ImitatorMovement* m = held.Get()) m->TurnOnImitation();
  });
  StartHeightTween();
}

void MovingTile::TakeRock(Object& rock) {
  rock.SetParent(&GetObject(), true);
  _toDetach.Reset(&rock);
  TweenComponent::PlayAllOn(GetObject());
}

void MovingTile::StartHeightTween() {
  const Handle<MovingTile> self(this);
  // moveTargetPosY is a height to arrive at, not a distance: a tile at 1 with a target of 4 rises
  // by 3.
  Tweens::MoveY(GetWorld(), GetObject(), moveTargetPosY, moveDurationY)
      .SetDelay(moveDelayY)
      .SetEase(Ease::InOutSine)
      .SetSnapping(false)
      .SetLink(*this)
      .OnComplete([self] {
        if (MovingTile* tile = self.Get()) tile->completeActions.Invoke();
      });
}

void MovingTile::OnCompleteAction() {
  StopPlayersSteps();
  Release();
  canMove = false;
}

void MovingTile::OnStartAction() { StopPlayersSteps(); }

void MovingTile::Release() {
  if (Object* attached = _toDetach.Get()) {
    attached->SetParent(nullptr, true);
    // Input was taken away only for a carried player, so detaching a rock leaves playerCanMove as
    // it is.
    if (attached->CompareTag("Player")) PlayerMovement::playerCanMove = true;
  }
  if (Object* carried = manuallyAttachedObject.Get()) carried->SetParent(nullptr, true);
}

}  // namespace tf
