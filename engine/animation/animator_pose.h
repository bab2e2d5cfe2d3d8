#pragma once
// How a state shows on a character that a front end draws without clips: one pose from a fixed
// vocabulary, named in the controller file ("pose": "Walking"). The front end turns the pose and
// the state's normalised time into a body; headless runs only carry it along.
#include <optional>
#include <string_view>

namespace tf {

enum class AnimatorPose {
  Idle,         // standing, breathing
  Walking,      // one stride cycle per pass through the state
  Pushing,      // leaning into something ahead
  Kneeling,
  Sitting,
  HoldingDown,  // crouched, hands pressing down
  Scared,       // recoiling, trembling
  WalkingAway,  // walking on the spot while shrinking away over one pass
  StandingUp,   // from kneeling to standing over one pass
  LookingDown,
};

inline constexpr int kAnimatorPoseCount = 10;

std::optional<AnimatorPose> AnimatorPoseFromName(std::string_view name);
std::string_view AnimatorPoseName(AnimatorPose pose);

}  // namespace tf
