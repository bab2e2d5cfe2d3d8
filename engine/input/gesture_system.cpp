/*
 * Runs the registered recognizers once per Input phase over the touches that are not withheld.
 * OnPhase refreshes the input, copies the visible touches and hands one shared GestureFrame to
 * each live recognizer in registration order. Callbacks may add or remove recognizers during that
 * loop, so a removal then only nulls its slot, and Compact closes the gaps once the loop is over.
 */
#include "engine/input/gesture_system.h"

#include <algorithm>

#include "engine/input/input.h"

namespace tf {

GestureSystem::GestureSystem(World& world) : _world(world), _input(world.GetModule<Input>()) {
  _recognizers.reserve(8);
  _visible.reserve(10);
  _world.Subscribe(FramePhase::Input, *this);
}

GestureSystem::~GestureSystem() {
  // A recognizer may outlive the system; with its pointer cleared, its destructor does not call
  // RemoveGesture on a destroyed object.
  for (GestureRecognizer* r : _recognizers) {
    if (r) r->_system = nullptr;
  }
}

void GestureSystem::AddGesture(GestureRecognizer& recognizer) {
  if (recognizer._system == this) return;
  if (recognizer._system) recognizer._system->RemoveGesture(recognizer);
  recognizer._system = this;
  _recognizers.push_back(&recognizer);
}

void GestureSystem::RemoveGesture(GestureRecognizer& recognizer) {
  if (recognizer._system != this) return;
  recognizer._system = nullptr;
  for (GestureRecognizer*& r : _recognizers) {
    if (r == &recognizer) r = nullptr;
  }
  // Nobody keeps a permission naming a recognizer that is gone (its address may be reused).
  for (GestureRecognizer* r : _recognizers) {
    if (!r) continue;
    auto& list = r->_simultaneousWith;
    list.erase(std::remove(list.begin(), list.end(), &recognizer), list.end());
  }
  _needsCompaction = true;
  if (!_processing) Compact();
}

bool GestureSystem::Blocks(const GestureRecognizer& asking) const {
  // States change as the loop in OnPhase proceeds, so a recognizer that begins this frame already
  // blocks those registered after it.
  for (const GestureRecognizer* r : _recognizers) {
    if (r && r != &asking && r->Running() && !asking.CanRunWith(*r)) return true;
  }
  return false;
}

void GestureSystem::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Input) return;
  // Refresh works once per frame number, so the touches are current here whichever Input phase
  // subscriber runs first.
  _input.Refresh();
  _visible.clear();
  for (const Touch& t : _input.Touches()) {
    if (!_input.IsWithheld(t.fingerId)) _visible.push_back(t);
  }
  const Time& time = _world.GetTime();
  const float dpi = _input.Dpi() > 0.f ? _input.Dpi() : kFallbackDpi;
  const GestureFrame frame{_visible, time.unscaledTime, time.unscaledDeltaTime, dpi};
  _processing = true;
  // Recognizers added by a callback start next frame; removed ones leave a null slot.
  const size_t n = _recognizers.size();
  for (size_t i = 0; i < n; ++i) {
    if (GestureRecognizer* r = _recognizers[i]) r->ProcessFrame(frame);
  }
  _processing = false;
  if (_needsCompaction) Compact();
}

void GestureSystem::Compact() {
  _recognizers.erase(std::remove(_recognizers.begin(), _recognizers.end(), nullptr), _recognizers.end());
  _needsCompaction = false;
}

}  // namespace tf
