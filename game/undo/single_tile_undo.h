#pragma once
// Takes back a tile's shrinking away by growing it back.
#include "game/undo/undo_base.h"

namespace tf {

class SingleTile;

class SingleTileUndo : public UndoBase {
  TF_COMPONENT(SingleTileUndo)

 public:
  static constexpr int32_t kHierarchy = 1;

  void Awake() override;
  void Start() override;
  // Logs instead without undo points.
  void UndoLastAction() override;
  bool CheckIsUndoPossible() override { return HasUndoPoints(); }
  void RegisterToUndoManager() override;

 private:
  Handle<SingleTile> _singleTile;
};

}  // namespace tf
