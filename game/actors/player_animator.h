#pragma once
// The player's facade over its animation controller. The parameter and state names are the
// contract with the animation content and must match it exactly.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "game/common/singleton_slot.h"

namespace tf {

class Animator;

class PlayerAnimator : public Component {
  TF_COMPONENT(PlayerAnimator)
 public:
  static constexpr const char* WALKING = "Walking";
  static constexpr const char* WALKING_MIRROR = "WalkingMirror";
  static constexpr const char* PUSHING = "Pushing";
  static constexpr const char* SITTING = "Sitting";
  static constexpr const char* LOOK_DOWN = "LookDown";
  static constexpr const char* KNEEL = "Kneel";
  static constexpr const char* UP = "Up";
  static constexpr const char* SCARED = "Scared";
  static constexpr const char* HOLDING_DOWN = "HoldingDown";
  static constexpr const char* PORTAL_WALK_IN = "PortalWalkIn";

  // Skeleton description applied to the controller before the first frame (level data).
  std::string _mainAvatar;
  // 0: the next walk step sets "Walking"; 1: "WalkingMirror".
  int32_t nextWalkingLeg = 0;

  // The live instance, or null once its object is gone.
  static PlayerAnimator* Instance() { return _instance.Get(); }

  void Awake() override;
  void Start() override;

  void StartWalking();
  void StopWalking();
  void StartPushing();
  void StopPushing();
  void StartSit();
  void StopSit();
  void StartLookDown();
  void StopLookDown();
  void StartKneel();
  void StopKneel();
  void StartUp();
  void StopUp();
  void StartScared();
  void StopScared();
  void StartHoldingDown();
  void StopHoldingDown();
  void StartPortalWalkIn();
  void StopPortalWalkIn();
  // Whether the state now playing on layer 0 has this name.
  bool IsAnimationPlaying(const std::string& animationString) const;

 private:
  static SingletonSlot<PlayerAnimator> _instance;
  Handle<Animator> _animator;
  void SetBool(const char* name, bool value);
  void SetTrigger(const char* name);
  void ResetTrigger(const char* name);
};

}  // namespace tf
