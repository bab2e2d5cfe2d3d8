#pragma once
// One finger held still. It fails if the finger leaves a circle of thresholdUnits inches around
// where it came down, or lifts, before minimumDurationSeconds; otherwise it begins once that time
// has passed, executes on every later frame while the finger stays down (movement is then free)
// and ends when the finger lifts.
#include "engine/input/gesture_recognizer.h"

namespace tf {

class LongPressGestureRecognizer final : public GestureRecognizer {
 public:
  float minimumDurationSeconds = 0.6f;
  float thresholdUnits = 0.35f;

 protected:
  void OnFrame(const GestureFrame& frame) override;

 private:
  void WhileWaiting(const Touch& touch, const GestureFrame& frame);

  double _downTime = 0.0;
};

}  // namespace tf
