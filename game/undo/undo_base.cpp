#include "game/undo/undo_base.h"

#include "game/undo/undo_event_listener.h"

namespace tf {

TF_REGISTER_COMPONENT(UndoBase) {
  type.Field("hierarchy", &UndoBase::hierarchy)
      .Field("undoMoveData", &UndoBase::undoMoveData)
      .Field("undoEventListener", &UndoBase::undoEventListener)
      .Op("UndoLastAction", &UndoBase::UndoLastAction)
      .Op("CheckIsUndoPossible", &UndoBase::CheckIsUndoPossible)
      .Op("RegisterToUndoManager", &UndoBase::RegisterToUndoManager);
}

}  // namespace tf
