#pragma once
// The word under the undo counter: "point" for exactly one point left, "points" otherwise. It
// follows the level's points itself, so every way of adding or spending them keeps it right.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "game/undo/undo_move_data.h"

namespace tf {

class UndoPointsCaption : public Component {
  TF_COMPONENT(UndoPointsCaption)

 public:
  void Start() override;
  void Update() override;

  std::shared_ptr<UndoMoveData> undoMoveData;
  std::string singular = "point";
  std::string plural = "points";

 private:
  void Show(int32_t points);

  int32_t _shown = 0;
  bool _hasShown = false;
};

}  // namespace tf
