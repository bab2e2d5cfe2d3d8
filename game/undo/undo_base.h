#pragma once
// The undo contract: an undoable object's component that knows how to take back its latest
// change. History entries are ordered by `hierarchy`, lower first.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "game/undo/undo_move_data.h"

namespace tf {

class UndoEventListener;

class UndoBase : public Component {
  TF_COMPONENT(UndoBase)

 public:
  virtual void UndoLastAction() = 0;
  virtual bool CheckIsUndoPossible() = 0;
  virtual void RegisterToUndoManager() = 0;

  int32_t hierarchy = 0;
  std::shared_ptr<UndoMoveData> undoMoveData;
  Handle<UndoEventListener> undoEventListener;

 protected:
  // Points left in the store; false without one.
  bool HasUndoPoints() const { return undoMoveData && undoMoveData->UndoPoints > 0; }
};

}  // namespace tf
