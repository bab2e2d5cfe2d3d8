#pragma once
// The undo points of a level: one shared data object that every undo base and undo listener
// of the level refers to.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/data/asset.h"

namespace tf {

class UndoMoveData : public Asset {
  TF_ASSET(UndoMoveData)

 public:
  // No bounds but the integer's own: content can ask for any amount, so the sums saturate
  // instead of overflowing.
  void AddUndoPoints(int32_t amountToAdd) { UndoPoints = Saturated(int64_t(UndoPoints) + amountToAdd); }
  void SubtractUndoPoints(int32_t amountToSubtract) { UndoPoints = Saturated(int64_t(UndoPoints) - amountToSubtract); }
  bool HasUndoPointsMoreThanZero() const { return UndoPoints > 0; }

  int32_t UndoPoints = 0;

 private:
  static int32_t Saturated(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }
};

}  // namespace tf
