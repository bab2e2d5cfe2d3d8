#pragma once
// A tween configured in content: what to animate on the target object (its own object unless
// targetObject is set), to which value, and how (the shared settings of TweenComponent).
//
//   { "type": "TweenAnimation", "animationType": "LocalMoveY", "endFloat": -0.5,
//     "isRelative": true, "duration": 0.4, "ease": "InOutSine", "id": "UpTile (7)",
//     "autoPlay": false, "onComplete": [ { "target": "#tile", "call": "MovingTile.OnCompleteAction" } ] }
//
// Game code plays them with TweenAnimation::PlayById(world, "UpTile (7)") or PlayAllOn(object).
#include "engine/core/math.h"
#include "engine/tween/tween_component.h"

namespace tf {

enum class TweenAnimationType {
  Move,        // world position to endValue
  LocalMove,   // local position to endValue
  MoveY,       // world y to endFloat
  LocalMoveY,  // local y to endFloat
  Rotate,      // world rotation to the Euler angles endValue (rotateMode)
  LocalRotate,
  Scale,      // local scale to endValue
  Fade,       // alpha of the first image, text or canvas group on the target to endFloat
  Volume,     // volume of its audio source to endFloat
  OrthoSize,  // orthographic size of its camera to endFloat
  Tiling,     // texture tiling of its renderer to (endValue.x, endValue.y)
  Shake,      // world position shaken by strength endValue, then back where it was
};

class TweenAnimation : public TweenComponent {
  TF_COMPONENT(TweenAnimation)

 public:
  TweenAnimationType animationType = TweenAnimationType::Move;
  Vec3 endValue{0.f};
  float endFloat = 0.f;
  RotateMode rotateMode = RotateMode::Shortest;
  float shakeVibrato = 10.f;
  float shakeRandomness = 90.f;
  bool shakeFadeOut = true;

 protected:
  Tween MakeTween(World& world, Object& target) override;
};

}  // namespace tf
