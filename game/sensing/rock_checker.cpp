#include "game/sensing/rock_checker.h"

#include <fmt/format.h>

#include <stdexcept>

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

void RockChecker::CheckIfRockInFront() {
  CastFourRays(_rockLayer, _fwdHit, _backHit, _leftHit, _rightHit);
  isRockInBack = static_cast<bool>(_backHit);
  isRockInFront = static_cast<bool>(_fwdHit);
  isRockOnLeft = static_cast<bool>(_leftHit);
  isRockOnRight = static_cast<bool>(_rightHit);
  Record(_backHit, collidedRockBack, _rockEntityBack);
  Record(_fwdHit, collidedRockFwd, _rockEntityFwd);
  Record(_leftHit, collidedRockLeft, _rockEntityLeft);
  Record(_rightHit, collidedRockRight, _rockEntityRight);
}

void RockChecker::Record(const RaycastHit& hit, Handle<Object>& collided, Handle<RockEntity>& entity) {
  Object* object = RecordableObject(hit, _rockLayer);
  collided.Reset(object);
  entity.Reset(object ? object->GetComponent<RockEntity>() : nullptr);
}

bool RockChecker::CheckIfRockCanBeMoved(Vec3 direction, MoveAxes currentMoveAxis) {
  RockEntity* rock = nullptr;
  switch (currentMoveAxis) {
    case MoveAxes::NONE: return false;
    case MoveAxes::FORWARD: rock = _rockEntityFwd.Get(); break;
    case MoveAxes::BACKWARD: rock = _rockEntityBack.Get(); break;
    case MoveAxes::LEFT: rock = _rockEntityLeft.Get(); break;
    case MoveAxes::RIGHT: rock = _rockEntityRight.Get(); break;
    default:
      throw std::out_of_range(fmt::format("currentMoveAxis: value {} is outside the range of MoveAxes",
                                          static_cast<int32_t>(currentMoveAxis)));
  }
  if (!rock) return false;
  if (!rock->RaycastForTilesAndMove(direction, _tileMask)) return false;
  // Read after the call: a slide started just now is not busy before its first update, while a
  // rock still sliding from an earlier push is, and is not pushed again.
  return !rock->rockIsBusy;
}

}  // namespace tf
