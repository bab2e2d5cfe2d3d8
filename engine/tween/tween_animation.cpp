/*
 * Turns the animation settings given in content into one call on Tweens. The base class asks for
 * the tween through MakeTween when it creates one, then applies the shared settings such as ease,
 * loops and delay itself, so only the kind, the end value and the duration matter here, plus the
 * rotation and shake options.
 */
#include "engine/tween/tween_animation.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/tween/tweens.h"

namespace tf {

// A new animation type needs its enumerator, its name here at the same position, and a case in
// MakeTween.
TF_REGISTER_ENUM(TweenAnimationType, "Move", "LocalMove", "MoveY", "LocalMoveY", "Rotate", "LocalRotate", "Scale",
                 "Fade", "Volume", "OrthoSize", "Tiling", "Shake");

TF_REGISTER_COMPONENT(TweenAnimation) {
  type.Base<TweenComponent>()
      .Field("animationType", &TweenAnimation::animationType)
      .Field("endValue", &TweenAnimation::endValue)
      .Field("endFloat", &TweenAnimation::endFloat)
      .Field("rotateMode", &TweenAnimation::rotateMode)
      .Field("shakeVibrato", &TweenAnimation::shakeVibrato)
      .Field("shakeRandomness", &TweenAnimation::shakeRandomness)
      .Field("shakeFadeOut", &TweenAnimation::shakeFadeOut);
}

Tween TweenAnimation::MakeTween(World& world, Object& target) {
  switch (animationType) {
    case TweenAnimationType::Move: return Tweens::Move(world, target, endValue, duration);
    case TweenAnimationType::LocalMove: return Tweens::LocalMove(world, target, endValue, duration);
    case TweenAnimationType::MoveY: return Tweens::MoveY(world, target, endFloat, duration);
    case TweenAnimationType::LocalMoveY: return Tweens::LocalMoveY(world, target, endFloat, duration);
    case TweenAnimationType::Rotate: return Tweens::Rotate(world, target, endValue, duration, rotateMode);
    case TweenAnimationType::LocalRotate: return Tweens::LocalRotate(world, target, endValue, duration, rotateMode);
    case TweenAnimationType::Scale: return Tweens::Scale(world, target, endValue, duration);
    case TweenAnimationType::Fade: return Tweens::Fade(world, target, endFloat, duration);
    case TweenAnimationType::Volume: return Tweens::Volume(world, target, endFloat, duration);
    case TweenAnimationType::OrthoSize: return Tweens::OrthoSize(world, target, endFloat, duration);
    // Only x and y of endValue are used; z is dropped.
    case TweenAnimationType::Tiling: return Tweens::Tiling(world, target, Vec2(endValue), duration);
    case TweenAnimationType::Shake:
      // Here endValue is the strength of the shake, not a place to end at.
      return Tweens::Shake(world, target, duration, endValue, shakeVibrato, shakeRandomness, shakeFadeOut);
  }
  // Reached only when animationType holds a value outside the enumerators. The default handle is
  // inactive, so CreateTween stops without applying settings.
  return Tween{};
}

}  // namespace tf
