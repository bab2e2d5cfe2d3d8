#pragma once
// Loads scenes by build index, asynchronously; from the menu with a loading screen. The next
// level is always the active scene's build index + 1; an index that is not a scene of the
// build loads nothing (and a loading screen already shown stays shown).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"
#include "engine/routine/routine.h"

namespace tf {

class LevelLoader : public Component {
  TF_COMPONENT(LevelLoader)
 public:
  // Level data; may be absent.
  Handle<Object> loadingScreen;

  void LoadLevelFromMenu(int32_t sceneIndex);
  void LoadLevel(int32_t sceneIndex);
  void LoadNextLevel();
  // The routine behind the three: shows the loading screen when fromMenu, starts the load and
  // waits for it, then hides the screen again if it is still there.
  Routine LoadAsync(int32_t sceneIndex, bool fromMenu);
};

}  // namespace tf
