/*
 * Registers the undo point count and its operations by name; the arithmetic itself is inline in
 * the class.
 */
#include "game/undo/undo_move_data.h"

#include "engine/data/type_registry.h"

namespace tf {

TF_REGISTER_COMPONENT(UndoMoveData) {
  type.Field("UndoPoints", &UndoMoveData::UndoPoints)
      .Op("AddUndoPoints", &UndoMoveData::AddUndoPoints)
      .Op("SubtractUndoPoints", &UndoMoveData::SubtractUndoPoints)
      .Op("HasUndoPointsMoreThanZero", &UndoMoveData::HasUndoPointsMoreThanZero);
}

}  // namespace tf
