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
  ObstacleMonitor::Start();
  monitorDelegates.push_back([this] { CheckIfNpcInFront(); });
}

void NpcChecker::CheckIfNpcInFront() {
  CastFourRays(_npcOrPlayerLayer, _fwdHit, _backHit, _leftHit, _rightHit);
  isNpcInBack = static_cast<bool>(_backHit);
  isNpcInFront = static_cast<bool>(_fwdHit);
  isNpcOnLeft = static_cast<bool>(_leftHit);
  isNpcOnRight = static_cast<bool>(_rightHit);
  Record(_backHit, collidedNpcBack, _npcEntityBack);
  Record(_fwdHit, collidedNpcFwd, _npcEntityFwd);
  Record(_leftHit, collidedNpcLeft, _npcEntityLeft);
  Record(_rightHit, collidedNpcRight, _npcEntityRight);
}

void NpcChecker::Record(const RaycastHit& hit, Handle<Object>& collided, Handle<BaseNpc>& entity) {
  Object* object = RecordableObject(hit, _npcOrPlayerLayer);
  collided.Reset(object);
  entity.Reset(object ? object->GetComponent<BaseNpc>() : nullptr);
}

void NpcChecker::PrintAllNpcSurroundingEntity() const {
  for (const Handle<BaseNpc>* npc : {&_npcEntityFwd, &_npcEntityBack, &_npcEntityLeft, &_npcEntityRight}) {
    const BaseNpc* entity = npc->Get();
    Log::Info(entity ? entity->GetObject().Name() : "null");
  }
}

}  // namespace tf
