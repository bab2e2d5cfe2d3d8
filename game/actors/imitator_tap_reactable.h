#pragma once
// The tap target of an imitator: a child object with its own collider on the "TapReactable"
// layer. A tap toggles the imitator's imitation and the on/off marker shown over it.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"
#include "game/common/interfaces.h"

namespace tf {

class Imitator;
class ImitatorMovement;

class ImitatorTapReactable : public Component, public ITapReactable {
  TF_COMPONENT(ImitatorTapReactable)
 public:
  static constexpr const char* kToggleLog = "Trigger move on/off";

  Handle<Imitator> imitator;
  Handle<ImitatorMovement> imitatorMovement;
  // Level data: the on/off marker over the imitator.
  Handle<Object> _indicator;
  bool _isIndicatorActive = false;
  bool _hasBothImitatorAndImitatorMovement = false;

  void Start() override;
  void React() override;
  // Switch the collider on this object off / on, so taps no longer / again reach it.
  void LockTap();
  void UnlockTap();

 private:
  void SetTapCollider(bool enabled);
};

}  // namespace tf
