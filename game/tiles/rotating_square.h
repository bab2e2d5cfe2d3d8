#pragma once
// A square that keeps turning in steps, pausing now and then; a tap reverses its turn. Every
// square's tween carries the shared id "Square", and every square's pause routine toggles all
// of them.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"
#include "game/common/interfaces.h"

namespace tf {

class RotatingSquare : public Component, public ITapReactable, public IAmbientMotion {
  TF_COMPONENT(RotatingSquare)

 public:
  static constexpr const char* kTweenId = "Square";
  static constexpr float kTurnSeconds = 1.5f;
  static constexpr float kPauseSeconds = 2.f;

  void Start() override;
  void React() override;

  Vec3 rotateVector{0.f};  // Euler degrees of one step
  float rotateDuration = 1.f;
  bool playSquare = true;
  Tween thisTween;

 private:
  Tween Turn(const Vec3& toEuler);
  Routine PauseRoutine();
};

}  // namespace tf
