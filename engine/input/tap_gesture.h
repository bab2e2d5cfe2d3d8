#pragma once
// One or more quick taps of one finger. Each tap must lift within maximumTapSeconds and stay
// within thresholdUnits inches of where it came down; with several taps, each must start within
// maximumSecondsBetweenTaps of the previous lift and within maximumDistanceBetweenTapsUnits of
// the first tap. The gesture ends (it is discrete: no began or executing) on the last lift.
#include "engine/input/gesture_recognizer.h"

namespace tf {

class TapGestureRecognizer final : public GestureRecognizer {
 public:
  int numberOfTapsRequired = 1;
  float thresholdUnits = 0.25f;
  float maximumTapSeconds = 0.5f;
  float maximumSecondsBetweenTaps = 0.4f;
  float maximumDistanceBetweenTapsUnits = 0.5f;

  int TapsSoFar() const { return _taps; }

 protected:
  void OnFrame(const GestureFrame& frame) override;
  void OnReset() override { _taps = 0; }

 private:
  void StartTap(const Touch& touch, const GestureFrame& frame);
  void FollowTap(const Touch& touch, const GestureFrame& frame);
  void FinishTap(const GestureFrame& frame);

  int _taps = 0;
  double _tapStart = 0.0;
  double _lastLift = 0.0;
  Vec2 _tapStartPosition{0.f};
  Vec2 _firstTapPosition{0.f};
};

}  // namespace tf
