#pragma once
// The level-specific reaction of a spiritual tile. Subclasses decide what a level does when an
// actor touches its spiritual tile; Level3SLM stops some tweens and starts others, by id.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "game/common/interfaces.h"
#include "game/common/optional_field.h"

namespace tf {

class SpiritualLevelMethods : public Component, public IOnTriggerTile {
  TF_COMPONENT(SpiritualLevelMethods)

 public:
  // Tween ids; either list may be left out.
  std::optional<std::vector<std::string>> arrayOfCubeAnimationIdsToKill;
  std::optional<std::vector<std::string>> arrayOfCubeAnimationIdsToPlay;

  bool ExecuteOnTriggerMethod() override { return TriggerMethod(); }
  virtual bool TriggerMethod() = 0;
};

class Level3SLM : public SpiritualLevelMethods {
  TF_COMPONENT(Level3SLM)

 public:
  // Kills the listed tweens (without completing them), then plays the others; always true.
  bool TriggerMethod() override;
};

}  // namespace tf
