#pragma once
// The short account of a finished level on the panel that closes it: where the level stands
// among the build's levels ("Level 7 of 20": its build index, the menu being 0, of the scenes
// after the menu) and the undo points spent on it. Written once, in the first frame the level
// is finished; the formats are composite ("{0}", "{1}"), so content words them.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/ui/text.h"

namespace tf {

class LevelSummary : public Component {
  TF_COMPONENT(LevelSummary)
 public:
  // Either line may be left out. {0} the level's place, {1} the number of levels.
  Handle<Text> levelLine;
  std::string levelFormat = "Level {0} of {1}";
  // {0} the undo points spent on the level since it was (re)started.
  Handle<Text> undoLine;
  std::string undoFormat = "Undo points used: {0}";
  bool written = false;

  void Update() override;
  // The place of the active scene among the levels and their number (0 and 0 outside a build).
  struct Place {
    int32_t position = 0;
    int32_t total = 0;
  };
  Place LevelPlace();

 private:
  void Write();
};

}  // namespace tf
