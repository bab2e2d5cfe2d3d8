#pragma once
#include <cstdint>

namespace tf {

// Frame time as the game sees it. Scaled values follow timeScale; unscaled ones do not.
struct Time {
  float deltaTime = 0.f;
  float unscaledDeltaTime = 0.f;
  double time = 0.0;
  double unscaledTime = 0.0;
  int64_t frameCount = 0;
  float timeScale = 1.f;
  // The step of a headless frame, so that a run is exactly reproducible.
  float fixedStep = 1.f / 60.f;
};

}  // namespace tf
