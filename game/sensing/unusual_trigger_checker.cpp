#include "game/sensing/unusual_trigger_checker.h"

namespace tf {

TF_REGISTER_COMPONENT(UnusualTriggerChecker) {
  type.Base<ObstacleMonitor>()
      .Field("collidedUnusualBack", &UnusualTriggerChecker::collidedUnusualBack)
      .Field("collidedUnusualFwd", &UnusualTriggerChecker::collidedUnusualFwd)
      .Field("collidedUnusualLeft", &UnusualTriggerChecker::collidedUnusualLeft)
      .Field("collidedUnusualRight", &UnusualTriggerChecker::collidedUnusualRight)
      .Field("isUnusualInBack", &UnusualTriggerChecker::isUnusualInBack)
      .Field("isUnusualInFront", &UnusualTriggerChecker::isUnusualInFront)
      .Field("isUnusualOnLeft", &UnusualTriggerChecker::isUnusualOnLeft)
      .Field("isUnusualOnRight", &UnusualTriggerChecker::isUnusualOnRight)
      .Field("_unusualLayer", &UnusualTriggerChecker::_unusualLayer);
}

void UnusualTriggerChecker::Start() {
  ObstacleMonitor::Start();
  monitorDelegates.push_back([this] { CheckIfUnusualInFront(); });
}

void UnusualTriggerChecker::CheckIfUnusualInFront() {
  CastFourRays(_unusualLayer, _fwdHit, _backHit, _leftHit, _rightHit);
  isUnusualInBack = static_cast<bool>(_backHit);
  isUnusualInFront = static_cast<bool>(_fwdHit);
  isUnusualOnLeft = static_cast<bool>(_leftHit);
  isUnusualOnRight = static_cast<bool>(_rightHit);
  Record(_backHit, collidedUnusualBack, unusualActionBack);
  Record(_fwdHit, collidedUnusualFwd, unusualActionFwd);
  Record(_leftHit, collidedUnusualLeft, unusualActionLeft);
  Record(_rightHit, collidedUnusualRight, unusualActionRight);
}

void UnusualTriggerChecker::Record(const RaycastHit& hit, Handle<Object>& collided,
                                   Handle<IUnusualAction>& action) {
  Object* object = RecordableObject(hit, _unusualLayer);
  collided.Reset(object);
  action.Reset(object ? object->GetComponent<IUnusualAction>() : nullptr);
}

}  // namespace tf
