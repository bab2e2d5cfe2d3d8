/*
 * Caches the rocks around the actor and pushes one on request. Start adds the check to
 * monitorDelegates, and the check rewrites the fields of each side through the references handed
 * out by SidesByAxis. CheckIfRockCanBeMoved casts no ray to find the rock but takes the one cached
 * by the latest check.
 */
#include "game/sensing/rock_checker.h"

#include <optional>

#include "game/rocks/rock_entity.h"

namespace tf {

TF_REGISTER_COMPONENT(RockChecker) {
  type.Base<ObstacleMonitor>()
      .Field("_rockLayer", &RockChecker::_rockLayer)
      .Field("_tileMask", &RockChecker::_tileMask)
      .Field("collidedRockBack", &RockChecker::collidedRockBack)
      .Field("collidedRockFwd", &RockChecker::collidedRockFwd)
      .Field("collidedRockLeft", &RockChecker::collidedRockLeft)
      .Field("collidedRockRight", &RockChecker::collidedRockRight)
      .Field("isRockInBack", &RockChecker::isRockInBack)
      .Field("isRockInFront", &RockChecker::isRockInFront)
      .Field("isRockOnLeft", &RockChecker::isRockOnLeft)
      .Field("isRockOnRight", &RockChecker::isRockOnRight);
}

void RockChecker::Start() {
  ObstacleMonitor::Start();
  monitorDelegates.push_back([this] { CheckIfRockInFront(); });
}

void RockChecker::CheckIfRockInFront() { CheckSides(_rockLayer, SidesByAxis()); }

// Rows are picked by position, here and in CheckSides, so they must stay in the order forward,
// back, left, right. They hold references, so writing to a row changes this checker's own fields.
ObstacleSides<RockEntity> RockChecker::SidesByAxis() {
  return {{{_fwdHit, isRockInFront, collidedRockFwd, _rockEntityFwd},
           {_backHit, isRockInBack, collidedRockBack, _rockEntityBack},
           {_leftHit, isRockOnLeft, collidedRockLeft, _rockEntityLeft},
           {_rightHit, isRockOnRight, collidedRockRight, _rockEntityRight}}};
}

bool RockChecker::CheckIfRockCanBeMoved(Vec3 direction, MoveAxes currentMoveAxis) {
  const std::optional<size_t> side = GridAxes::Index(currentMoveAxis, "currentMoveAxis");
  if (!side) return false;
  RockEntity* rock = SidesByAxis()[*side].entity.Get();
  // Also empty when the ray did hit something but its layer is not listed or it has no RockEntity.
  if (!rock) return false;
  if (!rock->RaycastForTilesAndMove(direction, _tileMask)) return false;
  // Read after the call: a slide started just now is not busy before its first update, while a
  // rock still sliding from an earlier push is, and is not pushed again.
  return !rock->rockIsBusy;
}

}  // namespace tf
