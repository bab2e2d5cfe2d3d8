#pragma once
// The undo contract: an undoable object's component that knows how to take back its latest
// change. History entries are ordered by `hierarchy`, lower first.
//
// An undo takes back the latest step as a whole or not at all: the first undo base of that step
// that the undo event reaches asks the undo manager to take back every change of the step (each
// base's TakeBack); bases that did not change in it have nothing to take back and stay quiet.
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

  // Takes back this object's change of the latest step; the undo manager calls it for every
  // base of the step at once.
  virtual void TakeBack() {}
  // Whether TakeBack can act now without leaving the level in a state no step could make (a
  // rock still sliding, an actor with nowhere to step back to).
  virtual bool ReadyToTakeBack() { return true; }
  // What this base changed has been moved on since by something no undo takes back (a tile's
  // ride carried the rock, or the tile it was pushed from, away): waiting will not make the
  // change ready again.
  virtual bool MovedOnSince() const { return false; }

  int32_t hierarchy = 0;
  std::shared_ptr<UndoMoveData> undoMoveData;
  Handle<UndoEventListener> undoEventListener;

 protected:
  // Points left in the store; false without one.
  bool HasUndoPoints() const { return undoMoveData && undoMoveData->UndoPoints > 0; }
  // This object changed in the latest step, so an undo now would take that change back.
  bool ChangedInLatestStep() const;
  // Points left, and the manager could take back the latest step now.
  bool LatestStepCanBeTakenBack() const;
  // The body of UndoLastAction: false when this base had nothing to take back or could not.
  bool TakeBackLatestStepThroughThis();
};

}  // namespace tf
