#include "game/undo/rock_undo.h"

#include "engine/core/object.h"
#include "game/rocks/rock_entity.h"
#include "game/undo/undo_event_listener.h"
#include "game/undo/undo_manager.h"

namespace tf {

TF_REGISTER_COMPONENT(RockUndo) { type.Base<UndoBase>(); }

void RockUndo::Awake() {
  _rockEntity.Reset(GetObject().GetComponent<RockEntity>());
  undoEventListener.Reset(GetObject().GetComponent<UndoEventListener>());
}

void RockUndo::Start() { hierarchy = kHierarchy; }

void RockUndo::UndoLastAction() {
  if (!CheckIsUndoPossible()) return;
  if (RockEntity* rock = _rockEntity.Get()) rock->RockRewindMove();
}

void RockUndo::RegisterToUndoManager() {
  if (UndoManager* manager = UndoManager::Instance()) manager->RegisterActionForUndo(this);
}

}  // namespace tf
