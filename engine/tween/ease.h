#pragma once
// Ease curves: how a tween's progress (0..1 of its duration) maps to progress of its value.
namespace tf {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
};

// t is clamped to 0..1; every curve maps 0 to 0 and 1 to 1.
float EaseValue(Ease ease, float t);

}  // namespace tf
