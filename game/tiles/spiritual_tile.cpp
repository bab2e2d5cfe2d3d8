/*
 * Holds actors in place until the level's reaction has run. OnTriggerEnter stops movement and
 * starts the kneeling animation and the light beam; a later TriggerTile runs the reaction, records
 * who set it off and starts a routine that waits for the idle state. The static
 * PlayerMovement::playerCanMove is the shared switch: both holds turn it off, both routines turn
 * it on.
 */
#include "game/tiles/spiritual_tile.h"

#include "engine/animation/animator.h"
#include "engine/tween/tweens.h"
#include "game/actors/imitators_manager.h"
#include "game/actors/player_animator.h"
#include "game/actors/player_movement.h"

namespace tf {

TF_REGISTER_COMPONENT(SpiritualTile) {
  type.Base<SingleTile>()
      .Field("_triggerSourceObject", &SpiritualTile::_triggerSourceObject)
      .Field("activatedByImitator", &SpiritualTile::activatedByImitator)
      .Field("activatedByPlayer", &SpiritualTile::activatedByPlayer)
      .Field("lightBeamRenderer", &SpiritualTile::lightBeamRenderer);
}

namespace {
constexpr const char* kPlayerIdle = "Idle";
constexpr const char* kImitatorIdle = "IdleBreathe";

void ResumeEverybodysInput() {
  if (PlayerMovement* movement = PlayerMovement::Instance()) {
    movement->ClearMovement();
    movement->StopMoveAlongAxis();
  }
  // Outside the null check because the switch is static: it opens again even without a player
  // instance.
  PlayerMovement::playerCanMove = true;
}

// Also true when the actor or its controller is gone: nothing is left to wait for.
bool ActorInState(const Handle<Object>& actor, const char* state) {
  const Object* o = actor.Get();
  const Animator* controller = o ? o->GetComponent<Animator>() : nullptr;
  return !controller || controller->IsName(state);
}
}  // namespace

void SpiritualTile::Awake() {
  SingleTile::Awake();
  // Must follow the base Awake, which sets SINGLE; with that type Sense would lock the tile under
  // an actor.
  type = TileTypes::SPIRITUAL;
  Object* source = _triggerSourceObject.Get();
  _onTrigger.Reset(source ? source->GetComponent<IOnTriggerTile>() : nullptr);
}

void SpiritualTile::Start() {
  SingleTile::Start();
  // Makes the base OnTriggerExit return before it disables the collider and starts ScaleDown.
  _scaleDown = false;
}

void SpiritualTile::OnTriggerEnter(Collider& other) {
  SingleTile::OnTriggerEnter(other);
  // TriggerTile sets these flags and nothing here clears them: once either is set, later arrivals
  // are not held.
  if (activatedByPlayer || activatedByImitator) return;
  Object* actor = other.GetObject().Parent();
  if (!actor) return;
  const bool held = actor->CompareTag("Player") ? HoldPlayer() : actor->CompareTag("Imitator") && HoldImitator(*actor);
  if (held) StretchLightBeam();
}

bool SpiritualTile::HoldPlayer() {
  PlayerAnimator* animator = PlayerAnimator::Instance();
  if (animator) animator->StopWalking();
  PlayerMovement::playerCanMove = false;
  if (animator) animator->StartHoldingDown();
  return true;
}

bool SpiritualTile::HoldImitator(Object& imitator) {
  Animator* controller = imitator.GetComponent<Animator>();
  if (controller) {
    controller->SetBool(PlayerAnimator::WALKING, false);
    controller->SetBool(PlayerAnimator::WALKING_MIRROR, false);
  }
  if (ImitatorsManager* imitators = ImitatorsManager::Instance()) imitators->StopAllImitatorsMovement();
  PlayerMovement::playerCanMove = false;
  if (controller) controller->SetTrigger(PlayerAnimator::HOLDING_DOWN);
  return true;
}

void SpiritualTile::StretchLightBeam() {
  MeshRenderer* beam = lightBeamRenderer.Get();
  if (!beam) return;
  // The 0.5 s delay and 2 s stretch end 2.5 s after the hold begins, whenever TriggerTile comes.
  Tweens::Tiling(GetWorld(), *beam, kBeamTiling, kBeamDuration).SetDelay(kBeamDelay).SetEase(Ease::InOutCubic);
}

void SpiritualTile::TriggerTile() {
  if (!_onTrigger.Get()) {
    // The source may have been set after creation (by code rather than content).
    Object* source = _triggerSourceObject.Get();
    _onTrigger.Reset(source ? source->GetComponent<IOnTriggerTile>() : nullptr);
  }
  IOnTriggerTile* reaction = _onTrigger.Get();
  if (!reaction || !reaction->ExecuteOnTriggerMethod()) return;
  // An imitator on the tile takes precedence.
  if (hasImitator) {
    activatedByImitator = true;
  } else if (hasPlayer) {
    activatedByPlayer = true;
  }
  if (activatedByPlayer) {
    StartRoutine(ResumePlayer());
  } else if (activatedByImitator) {
    Object* standing = objectOnThisTile.Get();
    // The tile stores the collider's object, so the actor is its parent; with nothing there, the
    // empty handle ends the wait at once.
    StartRoutine(ResumeImitator(Handle<Object>(standing ? standing->Parent() : nullptr)));
  }
}

Routine SpiritualTile::ResumePlayer() {
  // Instance is looked up again on each pass, so losing the player animator ends the wait.
  while (PlayerAnimator::Instance() && !PlayerAnimator::Instance()->IsAnimationPlaying(kPlayerIdle)) {
    co_await NextFrame{};
  }
  // HoldPlayer stopped no imitators, so none are started here.
  ResumeEverybodysInput();
}

Routine SpiritualTile::ResumeImitator(Handle<Object> imitator) {
  while (!ActorInState(imitator, kImitatorIdle)) co_await NextFrame{};
  ResumeEverybodysInput();
  if (ImitatorsManager* imitators = ImitatorsManager::Instance()) imitators->StartAllImitatorsMovement();
}

}  // namespace tf
