/*
 * Looks for NPCs on the four sides of its object. Start adds one check to the monitor's list, and
 * that check passes CheckSides the layer mask and a table grouping this component's members by
 * side.
 */
#include "game/sensing/npc_checker.h"

#include "engine/core/log.h"
#include "game/actors/base_npc.h"

namespace tf {

TF_REGISTER_COMPONENT(NpcChecker) {
  type.Base<ObstacleMonitor>()
      .Field("collidedNpcBack", &NpcChecker::collidedNpcBack)
      .Field("collidedNpcFwd", &NpcChecker::collidedNpcFwd)
      .Field("collidedNpcLeft", &NpcChecker::collidedNpcLeft)
      .Field("collidedNpcRight", &NpcChecker::collidedNpcRight)
      .Field("isNpcInBack", &NpcChecker::isNpcInBack)
      .Field("isNpcInFront", &NpcChecker::isNpcInFront)
      .Field("isNpcOnLeft", &NpcChecker::isNpcOnLeft)
      .Field("isNpcOnRight", &NpcChecker::isNpcOnRight)
      .Field("_npcOrPlayerLayer", &NpcChecker::_npcOrPlayerLayer)
      .Field("_tileMask", &NpcChecker::_tileMask)
      .Op("PrintAllNpcSurroundingEntity", &NpcChecker::PrintAllNpcSurroundingEntity);
}

void NpcChecker::Start() {
  // Checks run in the order they are added, so whatever the base registers here runs before the
  // NPC check.
  ObstacleMonitor::Start();
  monitorDelegates.push_back([this] { CheckIfNpcInFront(); });
}

void NpcChecker::CheckIfNpcInFront() { CheckSides(_npcOrPlayerLayer, SidesByAxis()); }

ObstacleSides<BaseNpc> NpcChecker::SidesByAxis() {
  // The members in a row must belong to the same side, or one side's flag would be paired with
  // another's NPC.
  return {{{_fwdHit, isNpcInFront, collidedNpcFwd, _npcEntityFwd},
           {_backHit, isNpcInBack, collidedNpcBack, _npcEntityBack},
           {_leftHit, isNpcOnLeft, collidedNpcLeft, _npcEntityLeft},
           {_rightHit, isNpcOnRight, collidedNpcRight, _npcEntityRight}}};
}

void NpcChecker::PrintAllNpcSurroundingEntity() const {
  // The order is fixed as front, back, left, right, and a side without an NPC still logs "null",
  // so a line's position tells its side.
  for (const Handle<BaseNpc>* npc : {&_npcEntityFwd, &_npcEntityBack, &_npcEntityLeft, &_npcEntityRight}) {
    const BaseNpc* entity = npc->Get();
    Log::Info(entity ? entity->GetObject().Name() : "null");
  }
}

}  // namespace tf
