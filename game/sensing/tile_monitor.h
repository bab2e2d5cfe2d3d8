#pragma once
// Looks once per frame for the tiles next to the actor along the four grid axes and caches
// them, and remembers the level's finish-point tile once any ray has seen it.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "game/common/game_types.h"
#include "game/common/grid_axes.h"
#include "game/sensing/base_monitor.h"
#include "engine/physics/layer_mask.h"

namespace tf {

class TileMonitor : public BaseMonitor {
  TF_COMPONENT(TileMonitor)
 public:
  static constexpr float rayLength = 1.0f;
  // How far below the actor's pivot the rays run.
  static constexpr float kRayDrop = 0.016f;

  std::string _finishPointTag;
  Handle<Object> backwardTile;
  Handle<Object> finishPointTileFound;  // never cleared once seen
  Handle<Object> forwardTile;
  Handle<Object> leftTile;
  Handle<Object> rightTile;
  LayerMask tileMask = 0;

  void Awake() override;
  void Start() override;
  void Update() override { BaseMonitor::Update(); }

  void CheckTiles();
  void SetHitTile(const Vec3& dir, Object* hitObject);
  void ResetIfTileNotFound(const Vec3& dir);
  bool CheckIsFinishPointTile(const Object* hitObject) const;
  bool CheckAvailableTileForCurrentAxis(MoveAxes axis) const;
  // The tile next to the actor along axis; for NONE (or a value outside MoveAxes) the player's
  // own object, so a caller always has something to aim at.
  Object* GetTileTarget(MoveAxes axis) const;

 private:
  std::array<Vec3, 4> _directions{};
  RaycastHit _hit;  // reused every frame
  Handle<Object>* SlotFor(const Vec3& dir);
  const Handle<Object>* SlotFor(MoveAxes axis) const;
};

}  // namespace tf
