#pragma once
// Finds unusual-action triggers (portals and the like) next to the actor; the movement fires
// the one in the direction of a refused move.
#include <cstdint>

#include "game/common/interfaces.h"
#include "game/sensing/obstacle_monitor.h"
#include "engine/physics/layer_mask.h"

namespace tf {

class UnusualTriggerChecker : public ObstacleMonitor {
  TF_COMPONENT(UnusualTriggerChecker)
 public:
  void Start() override;

  // The check routine, once per frame.
  void CheckIfUnusualInFront();
  bool MatchLayers(const Object* layerSourceGo) const { return InMask(layerSourceGo, _unusualLayer); }
  // The fields of each direction, in the order of MoveAxes.
  ObstacleSides<IUnusualAction> SidesByAxis();

  Handle<Object> collidedUnusualBack;
  Handle<Object> collidedUnusualFwd;
  Handle<Object> collidedUnusualLeft;
  Handle<Object> collidedUnusualRight;
  bool isUnusualInBack = false;
  bool isUnusualInFront = false;
  bool isUnusualOnLeft = false;
  bool isUnusualOnRight = false;
  Handle<IUnusualAction> unusualActionBack;
  Handle<IUnusualAction> unusualActionFwd;
  Handle<IUnusualAction> unusualActionLeft;
  Handle<IUnusualAction> unusualActionRight;
  RaycastHit _backHit;
  RaycastHit _fwdHit;
  RaycastHit _leftHit;
  RaycastHit _rightHit;
  LayerMask _unusualLayer = 0;
};

}  // namespace tf
