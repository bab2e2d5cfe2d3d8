#pragma once
// A tile that rides along the path tween on its own object when the interaction condition there
// fires: it locks itself and takes the player along, and at the end of the path unlocks and
// sets the player down. The rock and imitator hand-overs are bound to the path's ends in content.
#include "game/common/interfaces.h"
#include "game/tiles/interaction_tiles_condition.h"
#include "game/tiles/single_tile.h"

namespace tf {

class ImitatorMovement;

class ElevatorTile : public SingleTile, public IOnComplete {
  TF_COMPONENT(ElevatorTile)

 public:
  bool staticElevator = false;
  Handle<InteractionTilesCondition> _interactionCondition;

  void Awake() override;
  void Start() override;
  void OnCompleteAction() override;
  void OnStartAction();
  void OnStartAttachRock();
  void OnCompleteDetachRock();
  // Sets down every rock or actor riding the elevator.
  void DetachOther();
  void DetachImitator();

 private:
  void OnConditionPassed();
  ImitatorMovement* ImitatorOnTile() const;
};

}  // namespace tf
