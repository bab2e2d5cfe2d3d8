#include "game/undo/rock_undo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "game/rocks/rock_entity.h"
#include "game/undo/undo_event_listener.h"
#include "game/undo/undo_manager.h"

namespace tf {

TF_REGISTER_COMPONENT(RockUndo) { type.Base<UndoBase>(); }

void RockUndo::Awake() {
  _rockEntity.Reset(GetObject().GetComponent<RockEntity>());
  undoEventListener.Reset(GetObject().GetComponent<UndoEventListener>());
  _steps.reserve(4);  // the actors that can stand where the rock goes back
}

void RockUndo::Start() { hierarchy = kHierarchy; }

void RockUndo::UndoLastAction() {
  if (ChangedInLatestStep()) TakeBackLatestStepThroughThis();
}

bool RockUndo::PlanStepBacks(std::vector<ActorStepBack>& out) const {
  const RockEntity* rock = _rockEntity.Get();
  Object* home = rock ? rock->LastPlacedTile() : nullptr;
  if (!home) return true;  // the rewind itself has nothing to do; nobody is in its way
  const Vec3 here = rock->GetTransform().Position();
  const Vec3 there = home->GetTransform().Position();
  return PlanActorStepBacks(GetWorld(), *home, Vec3(there.x - here.x, 0.f, there.z - here.z), out);
}

bool RockUndo::ReadyToTakeBack() {
  const RockEntity* rock = _rockEntity.Get();
  if (!rock) return true;
  _steps.clear();
  // A rock carried off its push line would fly back across the level, and its pusher's step
  // back would be guessed from that flight.
  return !rock->IsSliding() && !MovedOnSince() && PlanStepBacks(_steps);
}

bool RockUndo::MovedOnSince() const {
  const RockEntity* rock = _rockEntity.Get();
  const Object* home = rock ? rock->LastPlacedTile() : nullptr;
  if (!home || rock->IsPulled()) return false;
  const Vec3 here = rock->GetTransform().Position();
  const Vec3 there = home->GetTransform().Position();
  const float dx = std::fabs(there.x - here.x);
  const float dz = std::fabs(there.z - here.z);
  // A push, finished or not, leaves the rock at most one tile from home along one axis.
  return std::min(dx, dz) > kOffThePush || std::max(dx, dz) > 1.f + kOffThePush;
}

void RockUndo::TakeBack() {
  RockEntity* rock = _rockEntity.Get();
  if (!rock) return;
  _steps.clear();
  if (!PlanStepBacks(_steps)) return;
  rock->RockRewindMove();
  for (const ActorStepBack& step : _steps) StartActorStepBack(step, RockEntity::SlideSeconds());
}

void RockUndo::RegisterToUndoManager() {
  if (UndoManager* manager = UndoManager::Instance()) manager->RegisterActionForUndo(this);
}

}  // namespace tf
