#pragma once
// The level-select menu: each level button is interactable when the registry's map has its
// level open, shows a mark once its level is finished, and the first open level not yet
// finished is highlighted, its page shown. A label reads "N of M": the finished levels of the
// build's M (every scene but the menu). Set once, before the menu's first frame.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"

namespace tf {

class Button;
class Levels;
class Text;

// On a menu button: the build index of the level it stands for, and the marks the menu shows
// on it (both optional).
class LevelButton : public Component {
  TF_COMPONENT(LevelButton)
 public:
  int32_t levelId = 0;
  // Shown while the level is finished.
  Handle<Object> finishedMark;
  // Shown on the level to play next.
  Handle<Object> nextMark;

  void ShowProgress(bool finished, bool next);
};

class MenuManager : public Component {
  TF_COMPONENT(MenuManager)
 public:
  // Level data: the grid that holds the level buttons.
  Handle<Object> levelsGrid;
  // Level data: the "N of M" label; may be absent.
  Handle<Text> progressLabel;

  void Awake() override;
  void Start() override;

  // The finished levels of the build (the menu not counted), and how many levels it has.
  static int32_t FinishedCount(const Levels& levels, int32_t levelCount);

 private:
  std::vector<Handle<Button>> _levelButtons;
  Handle<Levels> _levels;
  // The open level with the lowest index that is not finished; null when there is none.
  LevelButton* NextToPlay(const Levels& levels) const;
  void ShowPageOf(const LevelButton& button);
  void ShowProgressCount(const Levels& levels);
};

}  // namespace tf
