#pragma once
// What a scene shows once the player has rated ("ratedUs" in the store), looked at when the
// scene starts.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace tf {

// Changes the label on its object to the thank-you line.
class ChangeTextIfRated : public Component {
  TF_COMPONENT(ChangeTextIfRated)
 public:
  static constexpr const char* kRatedText = "You've already rated us. Thank you.";
  void Start() override;
};

// Hides its object (the rating controls on it) once rated.
class CheckIfRatedUs : public Component {
  TF_COMPONENT(CheckIfRatedUs)
 public:
  void Start() override;
};

}  // namespace tf
