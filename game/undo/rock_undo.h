#pragma once
// Takes back a rock's latest push by sending it one tile back along its path.
#include "game/undo/undo_base.h"

namespace tf {

class RockEntity;

class RockUndo : public UndoBase {
  TF_COMPONENT(RockUndo)

 public:
  static constexpr int32_t kHierarchy = 5;

  void Awake() override;
  void Start() override;
  // Quietly does nothing without undo points.
  void UndoLastAction() override;
  bool CheckIsUndoPossible() override { return HasUndoPoints(); }
  void RegisterToUndoManager() override;

 private:
  Handle<RockEntity> _rockEntity;
};

}  // namespace tf
