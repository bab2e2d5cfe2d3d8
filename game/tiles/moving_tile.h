#pragma once
// A tile that carries what arrives on it: the player (its input blocked) or an imitator (its
// imitation paused) rides to moveTargetPosY; a rock only starts the tile's own tween
// animations. When the ride ends (OnCompleteAction, bound in content) the tile lets go and
// never moves again.
#include "engine/data/callback_list.h"
#include "engine/tween/tween.h"
#include "game/common/interfaces.h"
#include "game/tiles/single_tile.h"

namespace tf {

class MovingTile : public SingleTile, public IOnComplete {
  TF_COMPONENT(MovingTile)

 public:
  // Above this draw (0 to 99) the player looks scared on the ride.
  static constexpr int kScaredAbove = 33;

  Handle<Object> _otherAttachPoint;
  bool _shouldDetectRocks = true;
  Handle<Object> _toDetach;
  CallbackList completeActions;
  bool canMove = true;
  Handle<Object> manuallyAttachedObject;
  float moveDelayY = 0.f;
  float moveDurationY = 1.f;
  float moveTargetPosY = 0.f;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCompleteAction() override;
  void OnStartAction();

 private:
  void CarryPlayer();
  void CarryImitator(Object& imitator);
  void TakeRock(Object& rock);
  void StartHeightTween();
  void Release();
};

}  // namespace tf
