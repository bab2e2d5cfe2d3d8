#pragma once
// A portal: hidden from the sensing rays (its collider off) until the level data enables it;
// afterwards a refused move towards it plays the player's walk-in and ends the level one
// second later.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/routine/routine.h"
#include "game/common/interfaces.h"

namespace tf {

class Collider;

class PortalTrigger : public Component, public IUnusualAction {
  TF_COMPONENT(PortalTrigger)
 public:
  static constexpr float kFinishDelay = 1.0f;

  bool activated = false;
  Handle<Collider> portalCollider;

  void Awake() override;

  bool Activated() const override { return activated; }
  void SetActivated(bool value) override { activated = value; }
  void ActivateUnusual() override;
  // Switches the portal's collider on, so the movement's sensing can find it.
  void EnablePortalFcorJumpIn();

 private:
  Routine FinishAfterDelay();
};

}  // namespace tf
