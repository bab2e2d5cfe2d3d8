#pragma once
// The listener beside every undoable object's undo base: after its configured responses it
// runs the undo base's UndoLastAction, and it offers the operation that spends an undo point.
#include <memory>

#include "game/undo/game_event_listener.h"
#include "game/undo/undo_move_data.h"

namespace tf {

class UndoBase;

class UndoEventListener : public GameEventListener {
  TF_COMPONENT(UndoEventListener)

 public:
  void Awake() override;
  void Start() override;

  // Spends one undo point when there is one; logs what is left either way.
  void SubtractUndoPoints();
  void UpdateUndoHistory();

  UndoBase* GetUndoBase() const { return _undoBase.Get(); }

  std::shared_ptr<UndoMoveData> undoMoveData;

 private:
  Handle<UndoBase> _undoBase;
};

}  // namespace tf
