#pragma once
// Sits on a trigger volume below a platform: while the player or an imitator is inside, the gate
// is lowered and the platform is held at its original height; while nobody is, the gate is up
// and the platform bobs gently.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "game/common/interfaces.h"

namespace tf {

// Its gate follows the actors in range, and its volume bobs with the platform.
class PlayerOrImitatorInRange : public Component, public IAmbientMotion {
  TF_COMPONENT(PlayerOrImitatorInRange)

 public:
  static constexpr float kGateSeconds = 0.33f;
  static constexpr float kReturnSeconds = 0.33f;
  static constexpr float kBobHeight = 0.166667f;
  static constexpr float kBobSeconds = 2.f;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void LowerTheGate();
  void RaiseTheGate();
  void StopUpDownMovement();
  void StartUpDownMovement();
  void TweenToOriginPosition();
  bool MovesItsParent() const override { return true; }

  bool isInRange = false;
  Handle<Object> gate;
  float gateOffset = 0.f;
  Vec3 originElevatorPosition{0.f};
  Handle<TweenAnimation> upDownAnimation;

 private:
  // The object that bobs: the parent of this trigger (this object when it has none).
  Object& Platform() const;
  static bool IsActor(const Collider& other);
  void MoveGate(float by);
  // The bobbing this component started itself, stopped with the configured one.
  Tween _bobbing;
};

}  // namespace tf
