/*
 * Puts an undo base's questions about the latest step to the live UndoManager and hands the taking
 * back to it. Without a manager the answers are false.
 */
#include "game/undo/undo_base.h"

#include "game/undo/undo_event_listener.h"
#include "game/undo/undo_manager.h"

namespace tf {

TF_REGISTER_COMPONENT(UndoBase) {
  type.Field("hierarchy", &UndoBase::hierarchy)
      .Field("undoMoveData", &UndoBase::undoMoveData)
      .Field("undoEventListener", &UndoBase::undoEventListener)
      .Op("UndoLastAction", &UndoBase::UndoLastAction)
      .Op("CheckIsUndoPossible", &UndoBase::CheckIsUndoPossible)
      .Op("RegisterToUndoManager", &UndoBase::RegisterToUndoManager);
}

bool UndoBase::ChangedInLatestStep() const {
  const UndoManager* manager = UndoManager::Instance();
  return manager && manager->ChangedInLatestStep(*this);
}

bool UndoBase::LatestStepCanBeTakenBack() const {
  const UndoManager* manager = UndoManager::Instance();
  return HasUndoPoints() && manager && manager->LatestStepReadiness() == UndoReadiness::READY;
}

bool UndoBase::TakeBackLatestStepThroughThis() {
  // The rock and tile overrides return true only when a live manager reports READY, so the call
  // below uses Instance() without a null test.
  if (!CheckIsUndoPossible()) return false;
  UndoManager::Instance()->TakeBackLatestStep();
  return true;
}

}  // namespace tf
