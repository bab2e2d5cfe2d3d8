#pragma once
// Finds characters (imitators, other non-player characters, the player) next to the actor; a
// character in the way refuses the move.
#include <cstdint>

#include "game/sensing/obstacle_monitor.h"
#include "engine/physics/layer_mask.h"

namespace tf {

class BaseNpc;

class NpcChecker : public ObstacleMonitor {
  TF_COMPONENT(NpcChecker)
 public:
  void Start() override;

  // The check routine, once per frame.
  void CheckIfNpcInFront();
  bool MatchLayers(const Object* layerSourceGo) const { return InMask(layerSourceGo, _npcOrPlayerLayer); }
  // One line per direction, front, back, left, right: the character's name or "null".
  void PrintAllNpcSurroundingEntity() const;
  // The fields of each direction, in the order of MoveAxes.
  ObstacleSides<BaseNpc> SidesByAxis();

  Handle<Object> collidedNpcBack;
  Handle<Object> collidedNpcFwd;
  Handle<Object> collidedNpcLeft;
  Handle<Object> collidedNpcRight;
  bool isNpcInBack = false;
  bool isNpcInFront = false;
  bool isNpcOnLeft = false;
  bool isNpcOnRight = false;
  RaycastHit _backHit;
  RaycastHit _fwdHit;
  RaycastHit _leftHit;
  RaycastHit _rightHit;
  Handle<BaseNpc> _npcEntityBack;
  Handle<BaseNpc> _npcEntityFwd;
  Handle<BaseNpc> _npcEntityLeft;
  Handle<BaseNpc> _npcEntityRight;
  LayerMask _npcOrPlayerLayer = 0;
  // Set in content; not read.
  LayerMask _tileMask = 0;
};

}  // namespace tf
