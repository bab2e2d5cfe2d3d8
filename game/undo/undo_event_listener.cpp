/*
 * Connects an event to the undo base on the same object: Awake finds the base and Start appends a
 * call to its UndoLastAction to the event's response. Spending a point is a separate operation.
 */
#include "game/undo/undo_event_listener.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/undo/undo_base.h"
#include "game/undo/undo_manager.h"

namespace tf {

TF_REGISTER_COMPONENT(UndoEventListener) {
  type.Base<GameEventListener>()
      .Field("undoMoveData", &UndoEventListener::undoMoveData)
      .Op("SubtractUndoPoints", &UndoEventListener::SubtractUndoPoints)
      .Op("UpdateUndoHistory", &UndoEventListener::UpdateUndoHistory);
}

void UndoEventListener::Awake() { _undoBase.Reset(GetObject().GetComponent<UndoBase>()); }

void UndoEventListener::Start() {
  if (!_undoBase) return;
  // Appended after the configured responses, so a configured SubtractUndoPoints has spent its
  // point before the undo base tests what is left.
  response.AddListener([base = _undoBase] {
    // The handle is resolved at each event, so a base destroyed since Start is skipped.
    if (UndoBase* b = base.Get()) b->UndoLastAction();
  });
}

void UndoEventListener::SubtractUndoPoints() {
  if (!undoMoveData) return;
  // Spending stops at zero: 1 becomes 0, and another call leaves 0 and only logs.
  if (undoMoveData->UndoPoints > 0) {
    --undoMoveData->UndoPoints;
    Log::InfoF("Player has {} undo points left.", undoMoveData->UndoPoints);
  } else {
    Log::InfoF("Player has {} undo points left. Can't use undo", undoMoveData->UndoPoints);
  }
}

void UndoEventListener::UpdateUndoHistory() {
  if (UndoManager* manager = UndoManager::Instance()) manager->UpdateUndoHistory();
}

}  // namespace tf
