#pragma once
// The end of the tween that brings the player into a level (bound in content): sets the player
// down above this object and stands it up. Releasing the player's input is left to content.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/routine/routine.h"
#include "game/common/interfaces.h"

namespace tf {

class OnComplete : public Component, public IOnComplete {
  TF_COMPONENT(OnComplete)

 public:
  void OnCompleteAction() override;
  // The tile argument is not used: the player is set down here.
  void OnCompleteActionOtherTile(Object* tile);
  void DetachPlayer();
  void DetachPlayerFromAnotherTile(float height);

 private:
  void SetPlayerDown(float height);
  Routine StandUp();
};

}  // namespace tf
