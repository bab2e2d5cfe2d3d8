/*
 * Casts four flat rays each time the check runs and keeps one tile slot per direction, plus the
 * finish-point tile. Awake sets the ray directions and Start registers the check. Every ray either
 * fills its slot or clears it, so a slot reflects the latest check. The queries at the end read
 * only these slots and cast nothing.
 */
#include "game/sensing/tile_monitor.h"

#include "engine/physics/physics.h"
#include "game/actors/player_movement.h"
#include "game/tiles/single_tile.h"

namespace tf {

TF_REGISTER_COMPONENT(TileMonitor) {
  type.Base<BaseMonitor>()
      .Field("_finishPointTag", &TileMonitor::_finishPointTag)
      .Field("backwardTile", &TileMonitor::backwardTile)
      .Field("finishPointTileFound", &TileMonitor::finishPointTileFound)
      .Field("forwardTile", &TileMonitor::forwardTile)
      .Field("leftTile", &TileMonitor::leftTile)
      .Field("rightTile", &TileMonitor::rightTile)
      .Field("tileMask", &TileMonitor::tileMask);
}

void TileMonitor::Awake() {
  // SlotFor turns each of these vectors back into an axis to find its slot, so they must stay
  // vectors that GridAxes::FromVector recognises.
  _directions = {Vec3{0.f, 0.f, 1.f}, Vec3{0.f, 0.f, -1.f}, Vec3{-1.f, 0.f, 0.f}, Vec3{1.f, 0.f, 0.f}};
}

void TileMonitor::Start() {
  BaseMonitor::Start();
  monitorDelegates.push_back([this] { CheckTiles(); });
}

void TileMonitor::CheckTiles() {
  // With the pivot at height 1 the rays run at 0.984.
  const Vec3 origin = GetTransform().Position() - Vec3{0.f, kRayDrop, 0.f};
  const auto mask = static_cast<uint32_t>(tileMask);
  for (const Vec3& dir : _directions) {
    if (!Physics::Raycast(GetWorld(), origin, dir, rayLength, mask, _hit)) {
      ResetIfTileNotFound(dir);
      continue;
    }
    Object* hitObject = _hit.GetObject();
    SetHitTile(dir, hitObject);
    // Tested apart from the slot: a finish tile with an imitator on it is remembered here although
    // SetHitTile has just cleared its slot.
    if (CheckIsFinishPointTile(hitObject)) finishPointTileFound = hitObject;
  }
}

namespace {
// The tile slots in the order of MoveAxes.
constexpr std::array<Handle<Object> TileMonitor::*, GridAxes::kCount> kTileSlotsByAxis = {
    &TileMonitor::forwardTile, &TileMonitor::backwardTile, &TileMonitor::leftTile, &TileMonitor::rightTile};
}  // namespace

Handle<Object>* TileMonitor::SlotFor(const Vec3& dir) {
  const std::optional<size_t> side = GridAxes::IndexOrNone(GridAxes::FromVector(dir));
  return side ? &(this->*kTileSlotsByAxis[*side]) : nullptr;
}

const Handle<Object>* TileMonitor::SlotFor(MoveAxes axis) const {
  const std::optional<size_t> side = GridAxes::IndexOrNone(axis);
  return side ? &(this->*kTileSlotsByAxis[*side]) : nullptr;
}

void TileMonitor::SetHitTile(const Vec3& dir, Object* hitObject) {
  SingleTile* tile = hitObject ? hitObject->GetComponent<SingleTile>() : nullptr;
  Handle<Object>* slot = SlotFor(dir);
  if (!slot) return;
  // Something that is no free tile blocks the way: clearing the slot keeps a stale tile from
  // being offered as a target while an imitator stands on it.
  if (tile && !tile->hasImitator) {
    *slot = hitObject;
  } else {
    slot->Reset();
  }
}

void TileMonitor::ResetIfTileNotFound(const Vec3& dir) {
  if (Handle<Object>* slot = SlotFor(dir)) slot->Reset();
}

bool TileMonitor::CheckIsFinishPointTile(const Object* hitObject) const {
  return hitObject && hitObject->CompareTag(_finishPointTag);
}

bool TileMonitor::CheckAvailableTileForCurrentAxis(MoveAxes axis) const {
  const Handle<Object>* slot = SlotFor(axis);
  // Needs both a known side and a filled slot, so NONE gives false here although GetTileTarget
  // still returns an object for it.
  return slot && slot->Get();
}

Object* TileMonitor::GetTileTarget(MoveAxes axis) const {
  // A known axis with an empty slot returns null; the player's object is the answer only when the
  // axis has no slot.
  if (const Handle<Object>* slot = SlotFor(axis)) return slot->Get();
  PlayerMovement* player = PlayerMovement::Instance();
  return player ? &player->GetObject() : nullptr;
}

}  // namespace tf
