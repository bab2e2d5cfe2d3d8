#pragma once
// The level-select menu: each level button is interactable when the registry's map has its
// level open. The buttons are set once, before the menu's first frame.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"

namespace tf {

class Button;
class Levels;

// On a menu button: the build index of the level it stands for.
class LevelButton : public Component {
  TF_COMPONENT(LevelButton)
 public:
  int32_t levelId = 0;
};

class MenuManager : public Component {
  TF_COMPONENT(MenuManager)
 public:
  // Level data: the grid that holds the level buttons.
  Handle<Object> levelsGrid;

  void Awake() override;
  void Start() override;

 private:
  std::vector<Handle<Button>> _levelButtons;
  Handle<Levels> _levels;
};

}  // namespace tf
