#include "engine/input/gesture_recognizer.h"

#include <algorithm>

#include "engine/input/gesture_system.h"

namespace tf {

GestureRecognizer::~GestureRecognizer() {
  if (_system) _system->RemoveGesture(*this);
}

void GestureRecognizer::AllowSimultaneousExecution(const GestureRecognizer& other) {
  if (&other != this && !CanRunWith(other)) _simultaneousWith.push_back(&other);
}

bool GestureRecognizer::CanRunWith(const GestureRecognizer& other) const {
  if (_simultaneousWithAll || other._simultaneousWithAll) return true;
  auto has = [](const std::vector<const GestureRecognizer*>& list, const GestureRecognizer* r) {
    return std::find(list.begin(), list.end(), r) != list.end();
  };
  return has(_simultaneousWith, &other) || has(other._simultaneousWith, this);
}

void GestureRecognizer::ProcessFrame(const GestureFrame& frame) {
  if (_state == GestureRecognizerState::Ended || _state == GestureRecognizerState::Failed) {
    const Touch* t = trackedFinger ? Find(frame, *trackedFinger) : nullptr;
    // A finished gesture is ready again once its finger is up; that return is a reset, not a
    // gesture event, so it is not reported. A touch that begins under the followed finger's
    // number is a new finger: the old one lifted in the frame before.
    if (!t || IsTouchFinished(t->phase) || t->phase == TouchPhase::Began) {
      _state = GestureRecognizerState::Possible;
      trackedFinger.reset();
      _velocity = Vec2{0.f};
      OnReset();
    }
  }
  OnFrame(frame);
}

void GestureRecognizer::SetState(GestureRecognizerState state) {
  _state = state;
  if (stateUpdated) stateUpdated(*this);
}

bool GestureRecognizer::MayBegin() const { return !_system || !_system->Blocks(*this); }

const Touch* GestureRecognizer::Find(const GestureFrame& frame, int fingerId) {
  for (const Touch& t : frame.touches) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

const Touch* GestureRecognizer::TrackNewFinger(const GestureFrame& frame) {
  const Touch* began = nullptr;
  for (const Touch& t : frame.touches) {
    if (t.phase != TouchPhase::Began || (trackedFinger && *trackedFinger == t.fingerId)) continue;
    if (!trackedFinger && _state == GestureRecognizerState::Possible) {
      BeginTracking(t);
      began = &t;
    } else if (_state == GestureRecognizerState::Possible) {
      Fail();  // a second finger: this is not a one-finger gesture
    }
  }
  return began;
}

void GestureRecognizer::BeginTracking(const Touch& touch) {
  trackedFinger = touch.fingerId;
  _startFocus = _focus = touch.position;
  _velocity = Vec2{0.f};
}

void GestureRecognizer::Measure(const Touch& touch, const GestureFrame& frame) {
  _focus = touch.position;
  _velocity = frame.deltaTime > 0.f ? touch.deltaPosition / frame.deltaTime : Vec2{0.f};
}

}  // namespace tf
