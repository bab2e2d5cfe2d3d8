#pragma once
// One press of the undo control. It takes back the latest step and spends one point, or, when
// that cannot be done (no points, nothing to take back, the step still under way), changes
// nothing, spends nothing and says why in one log line.
#include <memory>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "game/undo/game_event.h"
#include "game/undo/undo_move_data.h"

namespace tf {

class UndoRequest : public Component {
  TF_COMPONENT(UndoRequest)

 public:
  void Request();

  // Raised first: the undo listeners of the latest step take it back.
  std::shared_ptr<GameEvent> undoEvent;
  // Raised once the step was taken back, or with no points left: the counter's listener spends
  // the point (or says there is none) and shows what is left.
  std::shared_ptr<GameEvent> spentEvent;
  std::shared_ptr<UndoMoveData> undoMoveData;
};

}  // namespace tf
