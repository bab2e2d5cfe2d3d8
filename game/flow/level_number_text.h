#pragma once
// A HUD label that names the level being played by its place in the build ("Level 7"), so the
// number stays right however the build's list is reordered. Empty for a scene outside the
// build and for the menu.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace tf {

class LevelNumberText : public Component {
  TF_COMPONENT(LevelNumberText)
 public:
  // Level data: the words before the number.
  std::string prefix = "Level ";

  void Start() override;
};

}  // namespace tf
