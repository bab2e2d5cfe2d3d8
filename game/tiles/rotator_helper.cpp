/*
 * Draws a random orientation in Awake, keeps it in currentRot and writes it to the transform.
 */
#include "game/tiles/rotator_helper.h"

#include "engine/core/transform.h"
#include "game/common/game_random.h"

namespace tf {

TF_REGISTER_COMPONENT(RotatorHelper) {}

Quat RotatorHelper::RandomRotation() {
  const float a = static_cast<float>(GameRandom::Range(0, 360));
  const float b = static_cast<float>(GameRandom::Range(0, 360));
  const float c = static_cast<float>(GameRandom::Range(0, 360));
  const float d = static_cast<float>(GameRandom::Range(0, 360));
  // Four zeros have no length to divide by, so normalizing them could not give a valid rotation.
  if (a == 0.f && b == 0.f && c == 0.f && d == 0.f) return Quat{1.f, 0.f, 0.f, 0.f};
  return glm::normalize(Quat{d, a, b, c});  // glm takes w first
}

void RotatorHelper::Awake() {
  currentRot = RandomRotation();
  GetTransform().SetRotation(currentRot);
}

}  // namespace tf
