/*
 * Turns a swipe into a walk or a push along one grid axis. MovementHandler maps the swipe to an
 * axis and gathers the obstacles, CheckMovement refuses it with a turn on the spot or hands the
 * tile to PrepareMovement, and that starts MoveSmoothlyAlongAxis, the routine that moves the actor
 * frame by frame. Under a long press the running routine calls MovementHandler again and takes the
 * returned point as its new target. Swipes holds the pending direction and its number, which lets
 * a swipe made during a move outlive it. Awake looks up the parts and saves the speed that each
 * reset restores.
 */
#include "game/actors/actor_movement.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_rules.h"
#include "game/actors/actor_bump.h"
#include "game/actors/actor_rotator.h"
#include "game/actors/ground_checker_data.h"
#include "game/actors/player_animator.h"
#include "game/common/grid_axes.h"
#include "game/input/swipes.h"
#include "game/sensing/npc_checker.h"
#include "game/sensing/rock_checker.h"
#include "game/sensing/tile_monitor.h"
#include "game/sensing/unusual_trigger_checker.h"
#include "game/undo/undo_manager.h"

namespace tf {

float ActorMovement::rockPushMoveSpeedReadonly = 0.f;

TF_REGISTER_COMPONENT(ActorMovementBase) {}

TF_REGISTER_COMPONENT(ActorMovement) {
  type.Base<ActorMovementBase>()
      .StaticField("rockPushMoveSpeedReadonly", &ActorMovement::rockPushMoveSpeedReadonly)
      .Field("currentlyPushing", &ActorMovement::currentlyPushing)
      .Field("onlyRotated", &ActorMovement::onlyRotated)
      .Field("actorState", &ActorMovement::actorState)
      .Field("currentlyWalking", &ActorMovement::currentlyWalking)
      .Field("isParentable", &ActorMovement::isParentable)
      .Field("currentMoveAxis", &ActorMovement::currentMoveAxis)
      .Field("distance", &ActorMovement::distance)
      .Field("isPlayer", &ActorMovement::isPlayer)
      .Field("movementAllowed", &ActorMovement::movementAllowed)
      .Field("longMovementAllowed", &ActorMovement::longMovementAllowed)
      .Field("moveSpeed", &ActorMovement::moveSpeed)
      .Field("nextTileTarget", &ActorMovement::nextTileTarget)
      .Field("prevMoveAxis", &ActorMovement::prevMoveAxis)
      .Field("rockPushMoveSpeed", &ActorMovement::rockPushMoveSpeed)
      .Field("snappedToTile", &ActorMovement::snappedToTile)
      .Op("ClearMovement", &ActorMovement::ClearMovement)
      .Op("StopMoveAlongAxis", &ActorMovement::StopMoveAlongAxis);
}

// The tile monitor and the ground checker are the parts an actor cannot move without (the
// obstacle checkers are optional): content that lacks one is reported rather than played.
static const bool kActorPartsRuleRegistered = [] {
  SceneRules::Register([](Object& object, std::vector<SceneRuleProblem>& problems) {
    const ActorMovement* movement = object.GetComponent<ActorMovement>();
    if (!movement) return;
    const std::string type = movement->Type()->name;
    if (!object.GetComponent<TileMonitor>()) {
      problems.push_back({type, "an actor needs a TileMonitor on its own object"});
    }
    if (!object.GetComponentInChildren<GroundCheckerData>(true)) {
      problems.push_back({type, "an actor needs a GroundCheckerData among its children (the \"GroundChecker\")"});
    }
  });
  return true;
}();

// ---- lifecycle ----

void ActorMovement::Awake() {
  LookUpParts();
  isParentable = true;
  // Saved again before the first frame; a trigger contact in the first frame may already call
  // ClearMovement, which must not leave the actor with no speed.
  _startMoveSpeed = moveSpeed;
}

void ActorMovement::LookUpParts() {
  Object& self = GetObject();
  // The obstacle checkers are optional: a missing one reads as no obstacle.
  rockChecker = self.GetComponentInChildren<RockChecker>(true);
  npcChecker = self.GetComponentInChildren<NpcChecker>(true);
  unusualChecker = self.GetComponentInChildren<UnusualTriggerChecker>(true);
  groundCheckerData = self.GetComponentInChildren<GroundCheckerData>(true);
  // The early return leaves the tile monitor, animator, rotator and bump handles unset as well.
  // CheckMovement then finds no monitor and refuses each step, so the actor stays where it is.
  if (!groundCheckerData) {
    Log::InfoF("Exception at {}: no GroundCheckerData among the children", self.Name());
    return;
  }
  tileMonitor = self.GetComponent<TileMonitor>();
  if (!tileMonitor) {
    Log::InfoF("Exception at {}: no TileMonitor on the object", self.Name());
    return;
  }
  _animator = self.GetComponent<Animator>();
  actorRotator = self.GetComponent<ActorRotator>();
  _bump = self.GetComponent<ActorBump>();
  // Only logged: without a rotator the actor still walks, it just does not turn.
  if (!actorRotator) Log::InfoF("Exception at {}: no ActorRotator on the object", self.Name());
}

void ActorMovement::Start() {
  _startMoveSpeed = moveSpeed;
  rockPushMoveSpeedReadonly = rockPushMoveSpeed;
  _nextWalkingLeg = 0;
  actorStateController = std::make_unique<ActorStateController>();
  try {
    actorStateController->SetStateIdle(actorState);
  } catch (const std::invalid_argument& e) {
    // Reported, but the rest of the start-up (the player's included) still runs.
    Log::ErrorF("{}: Start: {}", GetObject().Name(), e.what());
  }
}

void ActorMovement::Update() { rockPushMoveSpeedReadonly = rockPushMoveSpeed; }

// ---- deciding a move ----

Vec3 ActorMovement::CurrentTilePoint() const {
  const Vec3 here = GetTransform().Position();
  GroundCheckerData* ground = groundCheckerData.Get();
  Object* tile = ground ? ground->currentTileObject.Get() : nullptr;
  if (!tile) return here;
  const Vec3 t = tile->GetTransform().Position();
  return {t.x, here.y, t.z};
}

Vec3 ActorMovement::MovementHandler(GestureDirection direction) {
  // Calls come in pairs: one makes the check and leaves the flag set while its move runs, the next
  // only clears the flag and returns the current tile. This keeps a repeated call from starting a
  // second move.
  if (_alreadyCheckedMovement) {
    _alreadyCheckedMovement = false;
    return CurrentTilePoint();
  }
  _alreadyCheckedMovement = true;
  if (direction == GestureDirection::Any) return CurrentTilePoint();  // the flag stays set
  const MoveAxes axis = GridAxes::FromSwipe(direction);
  if (axis == MoveAxes::NONE) {
    _alreadyCheckedMovement = false;
    return CurrentTilePoint();
  }
  const Obstacles seen = ObstaclesTowards(axis);
  return CheckMovement(axis, prevMoveAxis, seen.rock, seen.npc, seen.unusual);
}

// A missing checker reads as no obstacle in its directions.
ActorMovement::Obstacles ActorMovement::ObstaclesTowards(MoveAxes axis) const {
  Obstacles seen;
  // An axis without an index has no side to look at and reads as free of obstacles.
  const std::optional<size_t> side = GridAxes::Index(axis, "axis");
  if (!side) return seen;
  if (RockChecker* rocks = rockChecker.Get()) seen.rock = rocks->SidesByAxis()[*side].found;
  if (NpcChecker* npcs = npcChecker.Get()) seen.npc = npcs->SidesByAxis()[*side].found;
  if (UnusualTriggerChecker* unusual = unusualChecker.Get()) {
    const ObstacleSide<IUnusualAction> trigger = unusual->SidesByAxis()[*side];
    // The entity can be null even on a found side; the trigger then counts as absent.
    if (trigger.found) seen.unusual = trigger.entity.Get();
  }
  return seen;
}

bool ActorMovement::RockCanBeMoved(const Vec3& direction, MoveAxes axis) {
  RockChecker* rocks = rockChecker.Get();
  return rocks && rocks->CheckIfRockCanBeMoved(direction, axis);
}

Vec3 ActorMovement::CheckMovement(MoveAxes currAxis, MoveAxes prevAxis, bool checkRockOnWay, bool checkNpcOnWay,
                                  IUnusualAction* unusualAction) {
  UpdateAxes(currAxis);
  // Without its tile monitor (content that `tilefall check` reports) an actor cannot move, and
  // it does not set a rock going either.
  TileMonitor* monitor = tileMonitor.Get();
  // The tile test decides only when no rock is in the way. With a rock there, the rock's own
  // answer replaces it, even if the tile test failed.
  bool allowed = monitor && monitor->CheckAvailableTileForCurrentAxis(currAxis);
  const Vec3 direction = GetDirectionVector(currAxis);
  if (checkRockOnWay && monitor) allowed = RockCanBeMoved(direction, currAxis);  // replaces the tile test
  // An NPC in the way refuses the step even when the tile or the rock would allow it.
  if (!allowed || checkNpcOnWay) {
    if (ActorRotator* rotator = actorRotator.Get()) {
      StartRoutine(rotator->RotateTo(GetTransform().Position() + direction, prevAxis, currAxis));
    }
    StopWalkAnimation();
    // Read before ActivateUnusual, which may change what Activated reports. A trigger that was
    // already active is activated again but does not count as an answer, so the figure bumps.
    const bool answered = unusualAction && !unusualAction->Activated();
    if (unusualAction) unusualAction->ActivateUnusual();
    NoteRefusal(direction, answered);
    // No move follows a refusal, so no EndMove will clear the flag. Left set, it would make the
    // next try merely clear it instead of checking again.
    _alreadyCheckedMovement = false;
    onlyRotated = true;
    return CurrentTilePoint();
  }
  onlyRotated = false;
  // The monitor cannot be null here: without one, allowed is false and the branch above has
  // returned.
  return PrepareMovement(monitor->GetTileTarget(currAxis), checkRockOnWay, Swipes::longPressOn);
}

void ActorMovement::NoteRefusal(const Vec3& direction, bool answered) {
  if (_refusedSwipe == Swipes::pendingSwipeNumber) return;
  // Stored before the answered test, so a swipe that a trigger answered stays silent on later
  // frames too. If swipe 7 is answered now and refused again in the next frame, the number matches
  // and no bump plays.
  _refusedSwipe = Swipes::pendingSwipeNumber;
  if (answered) return;
  if (ActorBump* bump = _bump.Get()) bump->Bump(direction);
}

void ActorMovement::UpdateAxes(MoveAxes axis) {
  // Runs for refused steps too. When the same swipe is retried, both axes are equal.
  prevMoveAxis = currentMoveAxis;
  currentMoveAxis = axis;
}

Vec3 ActorMovement::PrepareMovement(Object* tileTarget, bool rockOnWay, bool longPressing) {
  nextTileTarget = tileTarget;
  // Without a tile to go to the move ends where it starts.
  const Vec3 here = GetTransform().Position();
  // The actor keeps its own height; only x and z come from the tile.
  const Vec3 target =
      tileTarget ? Vec3{tileTarget->GetTransform().Position().x, here.y, tileTarget->GetTransform().Position().z}
                 : CurrentTilePoint();
  DirectionChangedRotate(target);
  if (UndoManager* undo = UndoManager::Instance()) undo->HandleUndoBases();
  // Remembers which swipe this step serves, so that EndMove can tell it from a newer one. A
  // continuation updates it as well.
  _carriedSwipe = Swipes::pendingSwipeNumber;
  Swipes::carriedSwipeNumber = _carriedSwipe;
  if (longPressing && currentlyWalking) {
    // A continuation asked for by the running move routine, which adopts the new target.
    currentlyWalking = true;
    // No second routine is started here: the running one receives the returned target and walks on
    // to it.
    PushOrWalk(rockOnWay);
    return target;
  }
  currentlyWalking = true;
  TileMonitor* monitor = tileMonitor.Get();
  // The test for a tile comes first, because a missing target and a finish tile not found are both
  // null and would compare as equal.
  const bool finished = tileTarget && monitor && monitor->finishPointTileFound.Get() == tileTarget;
  _moveRoutine = StartRoutine(MoveSmoothlyAlongAxis(target, finished, rockOnWay));
  return CurrentTilePoint();
}

void ActorMovement::DirectionChangedRotate(Vec3 target) {
  // Equal axes mean the previous step or refusal already asked for this facing.
  if (prevMoveAxis == currentMoveAxis) return;
  if (ActorRotator* rotator = actorRotator.Get()) StartRoutine(rotator->RotateCr(0.f, target));
}

// ---- walking ----

void ActorMovement::PushOrWalk(bool isRockOnWay) {
  if (isRockOnWay) {
    // Lasts for this move only; ResetMoveState puts the saved speed back.
    moveSpeed = rockPushMoveSpeed;
    if (isPlayer) {
      if (PlayerAnimator* anim = PlayerAnimator::Instance()) {
        anim->StopWalking();
        anim->StartPushing();
      }
    } else {
      SetAnimatorBool("Walking", false);
      SetAnimatorBool("WalkingMirror", false);
      SetAnimatorTrigger("Pushing");
    }
    // Blocks ContinuationWanted, so a push ends at its tile even under a long press.
    currentlyPushing = true;
    return;
  }
  if (isPlayer) {
    if (PlayerAnimator* anim = PlayerAnimator::Instance()) anim->StartWalking();
  } else if (_nextWalkingLeg == 0) {
    // Other actors alternate legs: the first walk sets Walking, the next WalkingMirror, then
    // Walking again. A push returns earlier and does not use up a turn.
    SetAnimatorBool("Walking", true);
    _nextWalkingLeg = 1;
  } else {
    SetAnimatorBool("WalkingMirror", true);
    _nextWalkingLeg = 0;
  }
}

Routine ActorMovement::MoveSmoothlyAlongAxis(Vec3 target, bool finished, bool rockOnWay) {
  Object& self = GetObject();
  Transform& t = self.GetTransform();
  // Leaves the tile it was a child of, so that the old tile no longer carries it during the walk.
  self.SetParent(nullptr, true);
  // Cleared first, since DistancesChecker leaves the value alone for NONE and an old distance
  // would survive.
  distance = 0.f;
  DistancesChecker(target);
  // A finishing step is not walked: the player reports the level as finished, other actors just
  // end the move.
  if (finished) {
    if (isPlayer) self.SendMessage("FinishedLevel");
    EndMove();
    co_return;
  }
  PushOrWalk(rockOnWay);
  snappedToTile = false;
  const auto& axes = GlobalProperties::WorldDirections;
  if (std::find(axes.begin(), axes.end(), currentMoveAxis) == axes.end()) {
    EndMove();
    co_return;
  }
  for (;;) {
    if (distance <= 0.f) {
      // Arrived, and a long press still asks for more: a slow or stalled frame can have covered
      // the last stretch before any check. The sensing of this frame was taken short of the
      // tile, so the check is made from the tile itself in the next frame.
      if (!ContinuationWanted()) break;
      co_await NextFrame{};
      // Asked again because the press can end, or ClearMovement can be called, during the frame
      // waited.
      if (!ContinuationWanted()) break;
      target = ContinueUnderLongPress(target);
      DistancesChecker(target);
      // A refused continuation returns the current tile's point. If that is the tile just reached,
      // the distance is still 0 and the walk ends here.
      if (distance <= 0.f) break;
      continue;
    }
    co_await NextFrame{};
    // Takes the next target before the old one is reached, so the walk does not halt between
    // tiles. With 0.2 left the check is made; with 0.3 left the actor keeps to its old target.
    if (ContinuationWanted() && DistanceCondition(distance)) target = ContinueUnderLongPress(target);
    t.SetPosition(MoveTowards(t.Position(), target, moveSpeed * GetWorld().GetTime().deltaTime));
    DistancesChecker(target);
  }
  snappedToTile = SnapToTileCenter(target);
  if (isParentable) {
    GroundCheckerData* ground = groundCheckerData.Get();
    // The new parent is the tile the ground checker reports, which is not looked up from the
    // target. With none reported the actor stays without a parent.
    if (Object* tile = ground ? ground->currentTileObject.Get() : nullptr) self.SetParent(tile, true);
  }
  EndMove();
}

// After ClearMovement from outside currentlyWalking is false, so the routine finishes its present
// tile but asks for no further one.
bool ActorMovement::ContinuationWanted() { return LongMovementConditions() && !currentlyPushing && currentlyWalking; }

// The first MovementHandler call of a move only clears the check made when the move began; the
// fresh check from the tile being reached follows in the same frame, so that the walk goes on
// at any frame rate.
Vec3 ActorMovement::ContinueUnderLongPress(Vec3 target) {
  // Read before the call, because MovementHandler changes the flag.
  const bool clearsTheFirstCheck = _alreadyCheckedMovement;
  target = MovementHandler(Swipes::currentlyEndedDirection);
  if (clearsTheFirstCheck) target = MovementHandler(Swipes::currentlyEndedDirection);
  return target;
}

void ActorMovement::DistancesChecker(Vec3 target) {
  const Vec3 along = GridAxes::Vector(currentMoveAxis, "currentMoveAxis");
  if (along == Vec3{0.f}) return;  // NONE leaves the distance as it is
  const Vec3 p = GetTransform().Position();
  // Measures along the move axis only: at x 1.25 with the target at x 2, the distance is 0.75
  // whatever z is.
  distance = along.x != 0.f ? std::fabs(p.x - target.x) : std::fabs(p.z - target.z);
}

bool ActorMovement::DistanceCondition(float dist) { return std::fabs(dist) < kContinueDistance; }

bool ActorMovement::LongMovementConditions() {
  TileMonitor* monitor = tileMonitor.Get();
  // Needs a tile ahead on the current axis; at the edge the walk ends on the tile it has reached.
  return Swipes::longPressOn && monitor && monitor->GetTileTarget(currentMoveAxis) && longMovementAllowed;
}

bool ActorMovement::SnapToTileCenter(Vec3 target) {
  Transform& t = GetTransform();
  const Vec3 p = t.Position();
  // Closes a fifth of the remaining gap and no more: from x 2.0 with the target at 2.5 the actor
  // ends at 2.1. Its height is kept.
  t.SetPosition(glm::mix(p, Vec3{target.x, p.y, target.z}, kSnapFactor));
  StopWalkAnimation();
  return true;
}

void ActorMovement::ClearMovement() {
  // Drops the pending swipe whatever its number, unlike EndMove.
  Swipes::currentlyEndedDirection = GestureDirection::Any;
  ResetMoveState();
}

void ActorMovement::EndMove() {
  // If the move carried swipe 4 and swipe 5 came meanwhile, the numbers differ and the direction
  // stays for the next move.
  if (Swipes::pendingSwipeNumber == _carriedSwipe) Swipes::currentlyEndedDirection = GestureDirection::Any;
  ResetMoveState();
}

void ActorMovement::ResetMoveState() {
  _alreadyCheckedMovement = false;
  currentlyWalking = false;
  currentlyPushing = false;
  // Undoes the push speed. A moveSpeed changed after Start is also lost here unless
  // _startMoveSpeed changes with it.
  moveSpeed = _startMoveSpeed;
}

bool ActorMovement::MoveRunning() const { return _moveRoutine && GetWorld().Routines().Running(_moveRoutine); }

bool ActorMovement::ReadyForSwipe() const {
  // Both tests are needed: currentlyWalking can be cleared from outside while the routine still
  // moves the actor, and a second routine would then compete for its position.
  if (currentlyWalking || MoveRunning()) return false;
  const ActorRotator* rotator = actorRotator.Get();
  if (rotator && rotator->actorRotating) return false;
  return Swipes::currentlyEndedDirection != GestureDirection::Any;
}

void ActorMovement::StopMoveAlongAxis() { distance = 0.f; }

Vec3 ActorMovement::GetDirectionVector(MoveAxes axis) { return GridAxes::Vector(axis, "axis"); }

// ---- animation ----

void ActorMovement::StopWalkAnimation() {
  if (isPlayer) {
    if (PlayerAnimator* anim = PlayerAnimator::Instance()) anim->StopWalking();
    return;
  }
  // Either leg's flag may be the one that is on, so both are cleared.
  SetAnimatorBool("Walking", false);
  SetAnimatorBool("WalkingMirror", false);
}

void ActorMovement::SetAnimatorBool(const char* name, bool value) {
  if (Animator* animator = _animator.Get()) animator->SetBool(name, value);
}

void ActorMovement::SetAnimatorTrigger(const char* name) {
  if (Animator* animator = _animator.Get()) animator->SetTrigger(name);
}

}  // namespace tf
