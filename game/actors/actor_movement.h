#pragma once
// Grid movement shared by the player and the imitators: one swipe, one tile along one world
// axis. A move is decided from what the sensing components cached this frame, the actor turns
// to face it, walks (or pushes) to the target tile's centre and becomes a child of that tile;
// under a long press it continues tile after tile.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"
#include "engine/routine/routine.h"
#include "game/actors/actor_state_controller.h"
#include "game/common/game_types.h"
#include "game/common/interfaces.h"

namespace tf {

class ActorBump;
class ActorRotator;
class Animator;
class GroundCheckerData;
class NpcChecker;
class RockChecker;
class TileMonitor;
class UnusualTriggerChecker;

class ActorMovementBase : public Component {
  TF_COMPONENT(ActorMovementBase)
 public:
  void Awake() override = 0;
  void Start() override = 0;
  void Update() override = 0;
  virtual void DistancesChecker(Vec3 target) = 0;
  virtual void PushOrWalk(bool isRockOnWay) = 0;
  virtual void DirectionChangedRotate(Vec3 target) = 0;
  virtual void StopMoveAlongAxis() = 0;
  virtual Vec3 MovementHandler(GestureDirection direction) = 0;
  virtual Vec3 CheckMovement(MoveAxes currAxis, MoveAxes prevAxis, bool checkRockOnWay, bool checkNpcOnWay,
                             IUnusualAction* unusualAction) = 0;
  virtual Vec3 PrepareMovement(Object* tileTarget, bool rockOnWay, bool longPressing) = 0;
  virtual Vec3 GetDirectionVector(MoveAxes axis) = 0;
  virtual void ClearMovement() = 0;
  virtual bool LongMovementConditions() = 0;
  virtual bool DistanceCondition(float dist) = 0;
  virtual bool SnapToTileCenter(Vec3 target) = 0;
  virtual Routine MoveSmoothlyAlongAxis(Vec3 target, bool finished, bool rockOnWay) = 0;
};

class ActorMovement : public ActorMovementBase {
  TF_COMPONENT(ActorMovement)
 public:
  static constexpr float kContinueDistance = 0.25f;
  static constexpr float kSnapFactor = 0.2f;

  // Shared push speed that rocks read; every actor rewrites it, the last writer in a frame wins.
  static float rockPushMoveSpeedReadonly;

  Handle<ActorRotator> actorRotator;
  bool currentlyPushing = false;
  bool onlyRotated = false;
  std::unique_ptr<ActorStateController> actorStateController;
  ActorState actorState = ActorState::IDLE;
  bool currentlyWalking = false;
  bool isParentable = true;
  MoveAxes currentMoveAxis = MoveAxes::NONE;
  float distance = 0.f;
  Handle<GroundCheckerData> groundCheckerData;
  bool isPlayer = false;
  bool movementAllowed = true;
  bool longMovementAllowed = true;
  float moveSpeed = 0.f;
  Handle<Object> nextTileTarget;
  Handle<NpcChecker> npcChecker;
  Handle<UnusualTriggerChecker> unusualChecker;
  MoveAxes prevMoveAxis = MoveAxes::NONE;
  Handle<RockChecker> rockChecker;
  float rockPushMoveSpeed = 0.f;
  bool snappedToTile = false;
  Handle<TileMonitor> tileMonitor;

  void Awake() override;
  void Start() override;
  void Update() override;

  Vec3 MovementHandler(GestureDirection direction) override;
  Vec3 CheckMovement(MoveAxes currAxis, MoveAxes prevAxis, bool checkRockOnWay, bool checkNpcOnWay,
                     IUnusualAction* unusualAction) override;
  virtual void UpdateAxes(MoveAxes axis);
  Vec3 PrepareMovement(Object* tileTarget, bool rockOnWay, bool longPressing) override;
  void DirectionChangedRotate(Vec3 target) override;
  void PushOrWalk(bool isRockOnWay) override;
  Routine MoveSmoothlyAlongAxis(Vec3 target, bool finished, bool rockOnWay) override;
  void DistancesChecker(Vec3 target) override;
  bool DistanceCondition(float dist) override;
  bool LongMovementConditions() override;
  bool SnapToTileCenter(Vec3 target) override;
  void ClearMovement() override;
  void StopMoveAlongAxis() override;
  // Throws std::out_of_range naming "axis" for a value outside MoveAxes.
  Vec3 GetDirectionVector(MoveAxes axis) override;

  // (x, z) of the tile the ground checker last entered at the actor's own height; the actor's
  // position when it has never entered one.
  Vec3 CurrentTilePoint() const;

  // True while the move routine runs. ClearMovement from outside (the player's switch, tiles)
  // marks the actor as not walking while its routine still completes the move.
  bool MoveRunning() const;

 protected:
  // A swipe is pending, and the actor is neither walking nor turning: it may start a move.
  bool ReadyForSwipe() const;
  // The end of the actor's own move: as ClearMovement, but a swipe that came during the move
  // stays pending, to be carried out next.
  void EndMove();
  // The player goes through its animator facade; other actors set their own controller.
  void StopWalkAnimation();
  bool _alreadyCheckedMovement = false;
  Handle<Animator> _animator;
  int32_t _nextWalkingLeg = 0;
  float _startMoveSpeed = 0.f;

 private:
  struct Obstacles {
    bool rock = false;
    bool npc = false;
    IUnusualAction* unusual = nullptr;
  };
  Obstacles ObstaclesTowards(MoveAxes axis) const;
  // A refused swipe stays pending and is tried again on every frame the actor is free; the
  // figure bumps on the first try only, and not at all when a trigger answered the swipe.
  void NoteRefusal(const Vec3& direction, bool answered);
  bool RockCanBeMoved(const Vec3& direction, MoveAxes axis);
  bool ContinuationWanted();
  Vec3 ContinueUnderLongPress(Vec3 target);
  void ResetMoveState();
  RoutineId _moveRoutine;
  uint32_t _carriedSwipe = 0;  // the number of the swipe that the running move carries out
  uint32_t _refusedSwipe = 0;  // the number of the latest swipe refused
  Handle<ActorBump> _bump;
  void LookUpParts();
  void SetAnimatorBool(const char* name, bool value);
  void SetAnimatorTrigger(const char* name);
};

}  // namespace tf
