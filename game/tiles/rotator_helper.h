#pragma once
// Scenery: gives its object a random orientation once, on creation.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/type_registry.h"

namespace tf {

class RotatorHelper : public Component {
  TF_COMPONENT(RotatorHelper)

 public:
  void Awake() override;
  // Four whole numbers from 0 to 359 as x, y, z, w, made unit length; all zero is no turn.
  static Quat RandomRotation();

  Quat currentRot{1.f, 0.f, 0.f, 0.f};
};

}  // namespace tf
