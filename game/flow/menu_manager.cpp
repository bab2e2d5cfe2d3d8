#include "game/flow/menu_manager.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/flow/levels.h"

namespace tf {

TF_REGISTER_COMPONENT(LevelButton) { type.Field("levelId", &LevelButton::levelId); }

TF_REGISTER_COMPONENT(MenuManager) { type.Field("levelsGrid", &MenuManager::levelsGrid); }

void MenuManager::Awake() {
  _levels = GetWorld().FindObjectOfType<Levels>();
  _levelButtons.clear();
  Object* grid = levelsGrid.Get();
  if (!grid) return;
  std::vector<Button*> found;
  grid->GetComponentsInChildren<Button>(found);
  for (Button* b : found) _levelButtons.emplace_back(b);
}

// After every component's creation step, so the registry has loaded its map.
void MenuManager::Start() {
  // A copy of the registry that is destroying itself is no registry: take the live one.
  Levels* levels = Levels::Instance() ? Levels::Instance() : _levels.Get();
  if (!levels) return;
  for (const auto& held : _levelButtons) {
    Button* button = held.Get();
    if (!button) continue;
    // A level the map lacks (a map stored by a build with fewer scenes) is not open.
    if (auto* level = button->GetObject().GetComponent<LevelButton>()) button->SetInteractable(levels->IsOpen(level->levelId));
  }
}

}  // namespace tf
