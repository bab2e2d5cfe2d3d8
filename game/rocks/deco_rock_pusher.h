#pragma once
// Scenery: a rock that drifts towards a target and, once close, starts over from its respawn
// point, forever. It has nothing to do with play.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"

namespace tf {

class DecoRockPusher : public Component {
  TF_COMPONENT(DecoRockPusher)

 public:
  static constexpr float kRespawnDistance = 1.f;
  // A speed this small (0 included) reads as unset.
  static constexpr float kSlowestSpeed = 0.1f;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void Respawn();

  Handle<Object> respawnHere;
  Handle<Object> target;
  float speed = 0.f;  // units per second
  float _defaultSpeed = 0.5f;
};

}  // namespace tf
