#pragma once
// A magnet the player switches on and off by tapping it (its collider lies on the
// "TapReactable" layer). While on, it looks straight ahead along its facing, as far as the
// level goes, at rocks only: the first rock it sees, if steel, is pulled towards it. A plain
// rock in front shields any steel rock behind it.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"
#include "engine/physics/raycast_hit.h"
#include "game/common/interfaces.h"
#include "game/rocks/rock_entity.h"

namespace tf {

class Magnet : public Component, public ITapReactable {
  TF_COMPONENT(Magnet)

 public:
  static constexpr const char* kStatusLog = "Magnet enabled status: ";

  void Start() override;
  void Update() override;
  void React() override;

  bool isEnabled = false;
  Handle<RockEntity> magnetizedRock;
  RaycastHit hit;
  // Level data: what shows that the magnet is on (shown exactly while it is).
  Handle<Object> _indicator;

 private:
  void ShowState();
  uint32_t _rockMask = 0;
};

}  // namespace tf
