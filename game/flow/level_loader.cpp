#include "game/flow/level_loader.h"

#include <climits>

#include "engine/core/world.h"
#include "engine/data/scene_manager.h"

namespace tf {

TF_REGISTER_COMPONENT(LevelLoader) {
  type.Field("loadingScreen", &LevelLoader::loadingScreen)
      .Op("LoadLevelFromMenu", &LevelLoader::LoadLevelFromMenu)
      .Op("LoadLevel", &LevelLoader::LoadLevel)
      .Op("LoadNextLevel", &LevelLoader::LoadNextLevel);
}

void LevelLoader::LoadLevelFromMenu(int32_t sceneIndex) { StartRoutine(LoadAsync(sceneIndex, true)); }

void LevelLoader::LoadLevel(int32_t sceneIndex) { StartRoutine(LoadAsync(sceneIndex, false)); }

void LevelLoader::LoadNextLevel() {
  const int active = GetWorld().GetModule<SceneManager>().ActiveSceneBuildIndex();
  // A scene outside the build (-1) has no next level; -1 + 1 would be the menu.
  if (active < 0 || active == INT32_MAX) return;
  StartRoutine(LoadAsync(active + 1, false));
}

Routine LevelLoader::LoadAsync(int32_t sceneIndex, bool fromMenu) {
  if (fromMenu) {
    if (Object* screen = loadingScreen.Get()) screen->SetActive(true);
  }
  auto& scenes = GetWorld().GetModule<SceneManager>();
  if (!scenes.LoadSceneAsync(sceneIndex)) co_return;  // reported; the current scene stays
  while (scenes.IsLoading()) co_await NextFrame{};
  // When this loader lived in the replaced scene, the routine ended with it before this.
  if (Object* screen = loadingScreen.Get()) screen->SetActive(false);
}

}  // namespace tf
