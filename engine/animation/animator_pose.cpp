/*
 * Converts poses to and from their content names through one table indexed by the enum's value, so
 * both directions agree.
 */
#include "engine/animation/animator_pose.h"

#include <iterator>

namespace tf {

namespace {
// Order must match AnimatorPose: the assert below checks only the count, so two swapped names
// would still compile.
constexpr std::string_view kPoseNames[] = {"Idle",        "Walking",     "Pushing",    "Kneeling",   "Sitting",
                                           "HoldingDown", "Scared",      "WalkingAway", "StandingUp", "LookingDown"};
static_assert(std::size(kPoseNames) == static_cast<size_t>(kAnimatorPoseCount));
}  // namespace

std::optional<AnimatorPose> AnimatorPoseFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kPoseNames); ++i) {
    if (kPoseNames[i] == name) return static_cast<AnimatorPose>(i);
  }
  return std::nullopt;
}

std::string_view AnimatorPoseName(AnimatorPose pose) {
  const auto i = static_cast<size_t>(pose);
  return i < std::size(kPoseNames) ? kPoseNames[i] : std::string_view();
}

}  // namespace tf
