#pragma once
// The world's gesture recognizers, run in the Input phase after the touches are updated and the
// user interface has taken the touches that landed on its controls.
#include <vector>

#include "engine/core/world.h"
#include "engine/input/gesture_recognizer.h"

namespace tf {

class Input;

class GestureSystem final : public WorldModule {
 public:
  // Without a usable density the lengths fall back to this many pixels per inch.
  static constexpr float kFallbackDpi = 160.f;

  explicit GestureSystem(World& world);
  ~GestureSystem() override;

  // The recognizer stays owned by the caller; it unregisters itself when destroyed.
  void AddGesture(GestureRecognizer& recognizer);
  void RemoveGesture(GestureRecognizer& recognizer);
  // Whether a recognizer other than `asking` is running and excludes it.
  bool Blocks(const GestureRecognizer& asking) const;

  void OnPhase(FramePhase phase) override;

 private:
  void Compact();

  World& _world;
  Input& _input;
  std::vector<GestureRecognizer*> _recognizers;  // registration order; null while removed mid-frame
  std::vector<Touch> _visible;                   // this frame's touches that gestures may see
  bool _processing = false;
  bool _needsCompaction = false;
};

}  // namespace tf
