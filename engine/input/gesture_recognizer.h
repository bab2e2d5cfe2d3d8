#pragma once
// The base of the gesture recognizers. A recognizer watches the frame's touches (those the user
// interface did not take), moves through its states and reports to its callback on every state
// change and on every update of a running gesture. Whoever creates a recognizer owns it and
// registers it with the world's GestureSystem; destroying it unregisters it.
//
// Lengths are set in inches of screen ("units") and turned into pixels with the screen's dots
// per inch; speeds are inches per second; positions and velocities read back in pixels.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/touch.h"

namespace tf {

class GestureSystem;

enum class GestureRecognizerState { Possible, Began, Executing, Ended, Failed };

// What one frame offers every recognizer.
struct GestureFrame {
  const std::vector<Touch>& touches;  // the touches the user interface did not take
  double now = 0.0;                   // seconds, unscaled
  float deltaTime = 0.f;              // seconds, unscaled
  float pixelsPerUnit = 0.f;          // pixels per inch
};

class GestureRecognizer {
 public:
  GestureRecognizer() = default;
  GestureRecognizer(const GestureRecognizer&) = delete;
  GestureRecognizer& operator=(const GestureRecognizer&) = delete;
  virtual ~GestureRecognizer();

  GestureRecognizerState State() const { return _state; }
  // Called with this recognizer on every state change and every update of a running gesture.
  std::function<void(GestureRecognizer&)> stateUpdated;

  // Lets this recognizer run while any other is running.
  void AllowSimultaneousExecutionWithAllGestures() { _simultaneousWithAll = true; }
  void AllowSimultaneousExecution(const GestureRecognizer& other);
  bool CanRunWith(const GestureRecognizer& other) const;

  // Pixels, origin bottom-left, y up; velocity in pixels per second.
  Vec2 FocusPosition() const { return _focus; }
  Vec2 StartFocusPosition() const { return _startFocus; }
  Vec2 Velocity() const { return _velocity; }

  // Driven by the GestureSystem once per frame.
  void ProcessFrame(const GestureFrame& frame);

 protected:
  // One frame of the gesture; the base has already reset a finished gesture whose finger lifted.
  virtual void OnFrame(const GestureFrame& frame) = 0;
  // Called when the gesture returns to possible, to clear counters of the subclass.
  virtual void OnReset() {}

  // Reports a state; also reports a repeated Executing, which is an update.
  void SetState(GestureRecognizerState state);
  // True when no running recognizer that excludes this one stands in the way.
  bool MayBegin() const;
  void Fail() { SetState(GestureRecognizerState::Failed); }
  bool Running() const {
    return _state == GestureRecognizerState::Began || _state == GestureRecognizerState::Executing;
  }

  // The one finger this recognizer follows, if any.
  std::optional<int> trackedFinger;
  static const Touch* Find(const GestureFrame& frame, int fingerId);
  // Starts following the first finger that began this frame; a further finger fails a gesture
  // that has not begun (these recognizers are one-finger gestures) and is ignored by a running
  // one. Returns the touch that began, if it is now tracked.
  const Touch* TrackNewFinger(const GestureFrame& frame);
  // Measures the tracked touch: focus, and velocity from this frame's movement.
  void Measure(const Touch& touch, const GestureFrame& frame);
  void BeginTracking(const Touch& touch);

 private:
  friend class GestureSystem;
  GestureRecognizerState _state = GestureRecognizerState::Possible;
  GestureSystem* _system = nullptr;
  bool _simultaneousWithAll = false;
  std::vector<const GestureRecognizer*> _simultaneousWith;
  Vec2 _focus{0.f};
  Vec2 _startFocus{0.f};
  Vec2 _velocity{0.f};
};

}  // namespace tf
