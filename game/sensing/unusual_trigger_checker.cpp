/*
 * Caches the unusual-action triggers on the four sides of the actor. Start runs the base Start
 * first, which settles the obstacle layer list, and then registers the check. The check passes its
 * layer mask and the references from SidesByAxis to the shared CheckSides, which does the casting
 * and the writing.
 */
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

void UnusualTriggerChecker::CheckIfUnusualInFront() { CheckSides(_unusualLayer, SidesByAxis()); }

// CheckSides pairs row i with direction i, so swapping two rows would store a trigger under the
// wrong side.
ObstacleSides<IUnusualAction> UnusualTriggerChecker::SidesByAxis() {
  return {{{_fwdHit, isUnusualInFront, collidedUnusualFwd, unusualActionFwd},
           {_backHit, isUnusualInBack, collidedUnusualBack, unusualActionBack},
           {_leftHit, isUnusualOnLeft, collidedUnusualLeft, unusualActionLeft},
           {_rightHit, isUnusualOnRight, collidedUnusualRight, unusualActionRight}}};
}

}  // namespace tf
