#pragma once
// Watches a list of pressure plates; in the first frame in which all of them are completed it
// fires once: the callbacks code registered (bridges, elevators), those bound in content, the
// plates sinking, the path tween on its own object and the tween animations of an id.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/callback_list.h"
#include "engine/data/type_registry.h"
#include "game/tiles/interactable_tile.h"

namespace tf {

// Callbacks taking and returning nothing, appended by code before the first frame.
using InteractionDelegate = CallbackList;

class InteractionTilesCondition : public Component {
  TF_COMPONENT(InteractionTilesCondition)

 public:
  std::string _tweenerPathID;
  std::string _tweenerAnimationID;
  bool conditionsPassed = false;
  std::vector<Handle<InteractableTile>> InteractableTiles;
  InteractionDelegate interactionDelegate;
  CallbackList additionalAction;

  void Start() override;
  void Update() override;

 private:
  bool AllPlatesCompleted() const;
  void Fire();
};

}  // namespace tf
