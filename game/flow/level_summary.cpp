/*
 * Fills two labels with the level's place and the number of steps taken back, once, in the first
 * Update that finds the level finished. It polls the manager's flag, so nothing has to notify it.
 * `written` is also a level-data field: set to true there, it keeps the labels untouched.
 */
#include "game/flow/level_summary.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "game/flow/game_manager.h"
#include "game/presentation/ui_helpers.h"
#include "game/undo/undo_manager.h"

namespace tf {

TF_REGISTER_COMPONENT(LevelSummary) {
  type.Field("levelLine", &LevelSummary::levelLine)
      .Field("levelFormat", &LevelSummary::levelFormat)
      .Field("undoLine", &LevelSummary::undoLine)
      .Field("undoFormat", &LevelSummary::undoFormat)
      .Field("written", &LevelSummary::written);
}

void LevelSummary::Update() {
  if (written) return;
  const GameManager* manager = GameManager::Instance();
  if (!manager || !manager->levelFinished) return;
  written = true;
  Write();
}

LevelSummary::Place LevelSummary::LevelPlace() {
  auto& scenes = GetWorld().GetModule<SceneManager>();
  const int index = scenes.ActiveSceneBuildIndex();
  // The menu is left out of both numbers: with 8 scenes, build index 3 gives 3 of 7. The menu and
  // a scene outside the build get a default Place.
  if (index < 1) return {};
  return {index, std::max(0, scenes.SceneCount() - 1)};
}

// Each undo point spent takes back one step, and a restart reloads the level and the count.
void LevelSummary::Write() {
  const Place place = LevelPlace();
  if (Text* line = levelLine.Get()) {
    line->SetText(DebugHelper::Format(levelFormat, {std::to_string(place.position), std::to_string(place.total)}));
  }
  const UndoManager* undo = UndoManager::Instance();
  if (Text* line = undoLine.Get()) {
    // Without an undo manager the count reads 0.
    line->SetText(DebugHelper::Format(undoFormat, {std::to_string(undo ? undo->StepsTakenBack() : 0)}));
  }
}

}  // namespace tf
