/*
 * Turns a request into at most one undo. It checks the points, then the manager's readiness, then
 * raises undoEvent and compares the manager's count of steps taken back to learn whether a
 * listener acted.
 */
#include "game/undo/undo_request.h"

#include "engine/core/log.h"
#include "game/undo/undo_manager.h"

namespace tf {

TF_REGISTER_COMPONENT(UndoRequest) {
  type.Field("undoEvent", &UndoRequest::undoEvent)
      .Field("spentEvent", &UndoRequest::spentEvent)
      .Field("undoMoveData", &UndoRequest::undoMoveData)
      .Op("Request", &UndoRequest::Request);
}

namespace {
constexpr const char* kNothingToUndo = "Nothing to undo.";
constexpr const char* kMovedOn = "Can not undo: the stone or the tile it was pushed from has moved on since the push.";
}

void UndoRequest::Request() {
  if (!undoMoveData || undoMoveData->UndoPoints <= 0) {
    // The counter's listener says that no point is left (and spends none).
    if (spentEvent) spentEvent->Raise();
    return;
  }
  UndoManager* manager = UndoManager::Instance();
  // A missing manager reads as nothing to undo, so past the three refusals below the manager is
  // not null.
  const UndoReadiness readiness = manager ? manager->LatestStepReadiness() : UndoReadiness::NOTHING_TO_UNDO;
  if (readiness == UndoReadiness::STILL_MOVING) {
    Log::Info("Can not undo while the last step is still under way.");
    return;
  }
  if (readiness == UndoReadiness::MOVED_ON) {
    Log::Info(kMovedOn);
    return;
  }
  if (readiness == UndoReadiness::NOTHING_TO_UNDO) {
    Log::Info(kNothingToUndo);
    return;
  }
  // If the count goes from 4 to 5, the step was taken back and spentEvent follows; 4 both times
  // means no listener acted, and no point is spent.
  const int32_t before = manager->StepsTakenBack();
  if (undoEvent) undoEvent->Raise();
  // No listener of the step answered (content switched them off): nothing was taken back.
  if (UndoManager::Instance() != manager || manager->StepsTakenBack() == before) {
    Log::Info(kNothingToUndo);
    return;
  }
  if (spentEvent) spentEvent->Raise();
}

}  // namespace tf
