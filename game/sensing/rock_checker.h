#pragma once
// Finds pushable rocks next to the actor and, asked by the movement, pushes the one in the way
// when it can slide on.
#include <cstdint>

#include "game/common/game_types.h"
#include "game/sensing/obstacle_monitor.h"
#include "engine/physics/layer_mask.h"

namespace tf {

class RockEntity;

class RockChecker : public ObstacleMonitor {
  TF_COMPONENT(RockChecker)
 public:
  void Start() override;

  // The check routine, once per frame.
  void CheckIfRockInFront();
  bool MatchLayers(const Object* layerSourceGo) const { return InMask(layerSourceGo, _rockLayer); }
  // Whether the actor may step towards the rock along the axis; when it may, the rock has been
  // set sliding. Throws std::out_of_range naming "currentMoveAxis" for a value outside MoveAxes.
  bool CheckIfRockCanBeMoved(Vec3 direction, MoveAxes currentMoveAxis);
  // The fields of each direction, in the order of MoveAxes.
  ObstacleSides<RockEntity> SidesByAxis();

  RaycastHit _backHit;
  RaycastHit _fwdHit;
  RaycastHit _leftHit;
  RaycastHit _rightHit;
  Handle<RockEntity> _rockEntityBack;
  Handle<RockEntity> _rockEntityFwd;
  Handle<RockEntity> _rockEntityLeft;
  Handle<RockEntity> _rockEntityRight;
  LayerMask _rockLayer = 0;
  LayerMask _tileMask = 0;
  Handle<Object> collidedRockBack;
  Handle<Object> collidedRockFwd;
  Handle<Object> collidedRockLeft;
  Handle<Object> collidedRockRight;
  bool isRockInBack = false;
  bool isRockInFront = false;
  bool isRockOnLeft = false;
  bool isRockOnRight = false;
};

}  // namespace tf
