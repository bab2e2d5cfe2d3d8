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
  // Takes back the latest step when this tile shrank in it; logs instead when that cannot be
  // done now (no points, the step still under way). A tile that did not change stays quiet.
  void UndoLastAction() override;
  bool CheckIsUndoPossible() override { return ChangedInLatestStep() && LatestStepCanBeTakenBack(); }
  void RegisterToUndoManager() override;
  void TakeBack() override;

 private:
  Handle<SingleTile> _singleTile;
};

}  // namespace tf
