/*
 * Turns a tween's linear progress into eased progress. The ends are settled before the switch, so
 * the curves see only t strictly between 0 and 1, with u as the part still to run.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/data/type_registry.h"

namespace tf {

TF_REGISTER_ENUM(Ease, "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic",
                 "OutCubic", "InOutCubic");

namespace {
constexpr float kPi = 3.14159265358979f;
}

float EaseValue(Ease ease, float t) {
  if (!(t > 0.f)) return 0.f;  // also NaN
  if (t >= 1.f) return 1.f;    // exact ends, whatever the rounding of the curve
  const float u = 1.f - t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return 0.5f * (1.f - std::cos(t * kPi));
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.f - u * u;
    // Two half curves that meet at 0.5: t = 0.25 gives 0.125, and t = 0.75 gives 1 - 0.125 =
    // 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * u * u;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.f - u * u * u;
    case Ease::InOutCubic: return t < 0.5f ? 4.f * t * t * t : 1.f - 4.f * u * u * u;
  }
  return t;
}

}  // namespace tf
