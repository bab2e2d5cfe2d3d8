#include "game/flow/menu_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/paged_grid.h"
#include "engine/ui/text.h"
#include "game/flow/levels.h"

namespace tf {

TF_REGISTER_COMPONENT(LevelButton) {
  type.Field("levelId", &LevelButton::levelId)
      .Field("finishedMark", &LevelButton::finishedMark)
      .Field("nextMark", &LevelButton::nextMark);
}

TF_REGISTER_COMPONENT(MenuManager) {
  type.Field("levelsGrid", &MenuManager::levelsGrid).Field("progressLabel", &MenuManager::progressLabel);
}

void LevelButton::ShowProgress(bool finished, bool next) {
  if (Object* mark = finishedMark.Get()) mark->SetActive(finished);
  if (Object* mark = nextMark.Get()) mark->SetActive(next);
}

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
  LevelButton* next = NextToPlay(*levels);
  for (const auto& held : _levelButtons) {
    Button* button = held.Get();
    if (!button) continue;
    // A level the map lacks (a map stored by a build with fewer scenes) is not open.
    LevelButton* level = button->GetObject().GetComponent<LevelButton>();
    if (!level) continue;
    button->SetInteractable(levels->IsOpen(level->levelId));
    level->ShowProgress(levels->IsFinished(level->levelId), level == next);
  }
  if (next) ShowPageOf(*next);
  ShowProgressCount(*levels);
}

LevelButton* MenuManager::NextToPlay(const Levels& levels) const {
  LevelButton* next = nullptr;
  for (const auto& held : _levelButtons) {
    Button* button = held.Get();
    LevelButton* level = button ? button->GetObject().GetComponent<LevelButton>() : nullptr;
    if (!level || !levels.IsOpen(level->levelId) || levels.IsFinished(level->levelId)) continue;
    if (!next || level->levelId < next->levelId) next = level;
  }
  return next;
}

// The grid opens on the page that holds the level to play next.
void MenuManager::ShowPageOf(const LevelButton& button) {
  Object* grid = levelsGrid.Get();
  PagedGrid* pages = grid ? grid->GetComponent<PagedGrid>() : nullptr;
  if (!pages) return;
  const int32_t page = pages->PageOf(button.GetObject());
  if (page >= 0) pages->ShowPage(page);
}

int32_t MenuManager::FinishedCount(const Levels& levels, int32_t levelCount) {
  int32_t finished = 0;
  for (int32_t index = 1; index <= levelCount; ++index) finished += levels.IsFinished(index) ? 1 : 0;
  return finished;
}

void MenuManager::ShowProgressCount(const Levels& levels) {
  Text* label = progressLabel.Get();
  if (!label) return;
  // Index 0 of the build is the menu itself.
  const int32_t levelCount = std::max(0, GetWorld().GetModule<SceneManager>().SceneCount() - 1);
  label->text = fmt::format("{} of {}", FinishedCount(levels, levelCount), levelCount);
}

}  // namespace tf
