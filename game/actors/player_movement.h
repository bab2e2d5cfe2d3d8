#pragma once
// The player's grid movement: reads the pending swipe every frame under the global input
// switch playerCanMove, which tiles, triggers and the game manager turn off and on.
#include <vector>

#include "game/actors/actor_movement.h"
#include "game/common/singleton_slot.h"

namespace tf {

class Fireplace;

class IInputListener {
 public:
  virtual ~IInputListener() = default;
  virtual void ListenToInput(const std::vector<PlayerInputType>& inputTypes) = 0;
};

class PlayerMovement : public ActorMovement, public IInputListener {
  TF_COMPONENT(PlayerMovement)
 public:
  // The player's input switch: true at program start, kept across level loads.
  static bool playerCanMove;

  // The live player movement, or null.
  static PlayerMovement* Instance() { return _instance.Get(); }

  void Awake() override;
  void Start() override;
  void Update() override;

  static void DisablePlayerMovement() { playerCanMove = false; }
  static void AllowPlayerMovement() { playerCanMove = true; }
  MoveAxes GetCurrentAxis() const { return currentMoveAxis; }
  MoveAxes GetPrevAxis() const { return prevMoveAxis; }
  // Delivered by name from the move routine when the next tile is the finish point.
  void FinishedLevel();

  void ListenToInput(const std::vector<PlayerInputType>& inputTypes) override;
  bool LongMovementConditions() override;
  bool SnapToTileCenter(Vec3 target) override;

 private:
  static SingletonSlot<PlayerMovement> _instance;
  Handle<Fireplace> _fireplace;
  std::vector<PlayerInputType> _inputTypes;
  GestureDirection _heldSwipe = GestureDirection::Any;  // kept while the switch is off
  void StartLevelEnd();
  void HoldPendingSwipe();
  void GiveBackHeldSwipe();
};

}  // namespace tf
