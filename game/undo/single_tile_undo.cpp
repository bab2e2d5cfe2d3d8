/*
 * Grows a tile back when the undo manager takes back a step the tile is registered in. An undo
 * event reaching the tile only asks the manager for the whole step; the manager then calls
 * TakeBack here.
 */
#include "game/undo/single_tile_undo.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/tiles/single_tile.h"
#include "game/undo/undo_manager.h"

namespace tf {

TF_REGISTER_COMPONENT(SingleTileUndo) { type.Base<UndoBase>(); }

void SingleTileUndo::Awake() { _singleTile.Reset(GetObject().GetComponent<SingleTile>()); }

// Rank 1 sorts before the rocks' 5, so tiles start growing before rocks rewind.
void SingleTileUndo::Start() { hierarchy = kHierarchy; }

void SingleTileUndo::UndoLastAction() {
  if (!ChangedInLatestStep()) return;
  if (!TakeBackLatestStepThroughThis()) Log::Info("Can not perform undo action. Possibility check has failed.");
}

void SingleTileUndo::TakeBack() {
  if (SingleTile* tile = _singleTile.Get()) tile->StartRoutine(tile->ScaleUp(SingleTile::kGrowTime));
}

void SingleTileUndo::RegisterToUndoManager() {
  if (UndoManager* manager = UndoManager::Instance()) manager->RegisterActionForUndo(this);
}

}  // namespace tf
