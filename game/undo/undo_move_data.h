#pragma once
// The undo points of a level: one shared data object that every undo base and undo listener
// of the level refers to.
#include <cstdint>

#include "engine/data/asset.h"

namespace tf {

class UndoMoveData : public Asset {
  TF_ASSET(UndoMoveData)

 public:
  void AddUndoPoints(int32_t amountToAdd) { UndoPoints += amountToAdd; }
  // No lower bound: callers keep the value sensible.
  void SubtractUndoPoints(int32_t amountToSubtract) { UndoPoints -= amountToSubtract; }
  bool HasUndoPointsMoreThanZero() const { return UndoPoints > 0; }

  int32_t UndoPoints = 0;
};

}  // namespace tf
