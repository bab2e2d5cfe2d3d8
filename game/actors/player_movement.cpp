/*
 * Each Update either offers the current swipe to the inherited MovementHandler or, while
 * playerCanMove is off, sets the swipe aside and clears movement. A held swipe goes from
 * Swipes::currentlyEndedDirection into _heldSwipe and back once the switch returns. The overridden
 * hooks add the level end, the input switch and the stop of the walking animation. Both the swipe
 * and the switch are static state that other code can change between frames.
 */
#include "game/actors/player_movement.h"

#include "engine/core/world.h"
#include "game/actors/player_animator.h"
#include "game/flow/fireplace.h"
#include "game/input/swipes.h"
#include "game/sensing/tile_monitor.h"

namespace tf {

bool PlayerMovement::playerCanMove = true;
SingletonSlot<PlayerMovement> PlayerMovement::_instance;

TF_REGISTER_COMPONENT(PlayerMovement) {
  type.Base<ActorMovement>()
      .StaticField("playerCanMove", &PlayerMovement::playerCanMove)
      .Op("DisablePlayerMovement", ArgKind::None, [](PlayerMovement&, const Arg&) { PlayerMovement::DisablePlayerMovement(); })
      .Op("AllowPlayerMovement", ArgKind::None, [](PlayerMovement&, const Arg&) { PlayerMovement::AllowPlayerMovement(); })
      .Op("FinishedLevel", &PlayerMovement::FinishedLevel);
}

void PlayerMovement::Awake() {
  ActorMovement::Awake();
  isPlayer = true;
  _instance.Claim(*this);
}

void PlayerMovement::Start() {
  ActorMovement::Start();
  _fireplace = GetWorld().FindObjectOfType<Fireplace>();
  prevMoveAxis = MoveAxes::NONE;
  currentMoveAxis = MoveAxes::NONE;
  _inputTypes = {PlayerInputType::SWIPE, PlayerInputType::SWIPE_LONG_PRESS};
}

void PlayerMovement::Update() {
  ActorMovement::Update();
  if (playerCanMove) {
    // Has to come before ListenToInput, so that a swipe made while the switch was off can be acted
    // on in this same frame.
    GiveBackHeldSwipe();
    ListenToInput(_inputTypes);
  } else {
    // Nobody moves on a swipe while the switch is off; the player keeps the latest one that
    // no move has taken yet and carries it out once the switch is back on.
    HoldPendingSwipe();
    ClearMovement();
  }
}

void PlayerMovement::HoldPendingSwipe() {
  const GestureDirection d = Swipes::currentlyEndedDirection;
  const bool moves = d == GestureDirection::DownLeft || d == GestureDirection::DownRight ||
                     d == GestureDirection::UpLeft || d == GestureDirection::UpRight;
  // A later diagonal replaces an earlier one. The four accepted directions are the ones
  // GridAxes::FromSwipe maps to an axis; Up or Left would give NONE.
  if (moves && Swipes::SwipeAwaitsItsMove()) _heldSwipe = d;
}

void PlayerMovement::GiveBackHeldSwipe() {
  if (_heldSwipe == GestureDirection::Any) return;
  // A newer swipe wins: with UpLeft held and DownRight already current, DownRight stays. The held
  // one is dropped either way, so it is given back at most once. Any stands for "no swipe" on both
  // sides.
  if (Swipes::currentlyEndedDirection == GestureDirection::Any) Swipes::currentlyEndedDirection = _heldSwipe;
  _heldSwipe = GestureDirection::Any;
}

void PlayerMovement::ListenToInput(const std::vector<PlayerInputType>&) {
  if (ReadyForSwipe()) MovementHandler(Swipes::currentlyEndedDirection);
}

bool PlayerMovement::LongMovementConditions() {
  TileMonitor* monitor = tileMonitor.Get();
  if (!monitor) return false;
  Object* tile = monitor->GetTileTarget(currentMoveAxis);
  // This check has a side effect: a finish tile starts the level end. It comes before the base
  // conditions, so it works even while playerCanMove is false.
  if (monitor->CheckIsFinishPointTile(tile)) {
    StartLevelEnd();
    return false;
  }
  return ActorMovement::LongMovementConditions() && playerCanMove;
}

bool PlayerMovement::SnapToTileCenter(Vec3 target) {
  Transform& t = GetTransform();
  const Vec3 p = t.Position();
  // Only x and z are drawn toward the target; the player keeps its own height. Each call covers
  // the fraction kSnapFactor of the remaining gap: with a factor of 0.5, a gap of 2 would become
  // 1.
  t.SetPosition(glm::mix(p, Vec3{target.x, p.y, target.z}, kSnapFactor));
  if (PlayerAnimator* anim = PlayerAnimator::Instance()) anim->StopWalking();
  return true;
}

void PlayerMovement::FinishedLevel() { StartLevelEnd(); }

void PlayerMovement::StartLevelEnd() {
  if (Fireplace* fireplace = _fireplace.Get()) fireplace->TriggerLevelFinished();
}

}  // namespace tf
