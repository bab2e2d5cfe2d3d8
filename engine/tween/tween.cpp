/*
 * Implements a handle that holds no tween state itself. Queries and setters look the state up in
 * the manager's pool at each call and read or write it directly, falling back to a default or
 * doing nothing when the tween is gone. Control calls such as play, restart and kill are not
 * carried out here: they go to the manager as a TweenControl value.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/data/type_registry.h"
#include "engine/tween/tween_manager.h"

namespace tf {

TF_REGISTER_ENUM(LoopType, "Restart", "Yoyo", "Incremental");
TF_REGISTER_ENUM(RotateMode, "Shortest", "Euler");

Tween::Tween(const TweenManager* manager, uint32_t slot, uint32_t generation)
    : _manager(manager), _slot(slot), _generation(generation) {}

// The slot says where to look and the generation tells this tween from a later one in the same
// slot. Both are checked anew at each call, so the pointer is not kept between calls.
TweenData* Tween::Data() const {
  TweenManager* m = _manager.Get();
  return m ? m->Find(_slot, _generation) : nullptr;
}

bool Tween::IsActive() const { return Data() != nullptr; }

bool Tween::IsPlaying() const {
  const TweenData* t = Data();
  // A tween still waiting out its delay counts as playing, since the delay is not looked at.
  return t && !t->paused && !t->complete;
}

bool Tween::IsPaused() const {
  const TweenData* t = Data();
  return t && t->paused;
}

bool Tween::IsComplete() const {
  const TweenData* t = Data();
  return t && t->complete;
}

bool Tween::IsBackwards() const {
  const TweenData* t = Data();
  return t && t->backwards;
}

bool Tween::IsStarted() const {
  const TweenData* t = Data();
  return t && t->started;
}

int Tween::CompletedLoops() const {
  const TweenData* t = Data();
  // The loop field is the zero-based index of the current run, so completion adds the last one:
  // loop 2 and complete reads as 3.
  return t ? t->loop + (t->complete ? 1 : 0) : 0;
}

std::string_view Tween::Id() const {
  const TweenData* t = Data();
  // The view points into the tween's own string; copy it if it must outlast a change of id or the
  // tween itself.
  return t ? std::string_view(t->id) : std::string_view{};
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenData* t = Data()) t->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenData* t = Data()) {
    t->delay = std::max(0.f, seconds);  // NaN becomes 0
    // Before the start, the new delay replaces whatever wait is left, including the part already
    // waited. Afterwards it is only stored.
    if (!t->started) t->delayLeft = t->delay;
  }
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenData* t = Data()) {
    // Any negative count becomes endless and 0 becomes 1, so -5 is stored as -1 and 3 stays 3.
    t->loops = loops < 0 ? kEndlessLoops : std::max(1, loops);
    t->loopType = type;
  }
  return *this;
}

Tween& Tween::SetId(std::string_view id) {
  if (TweenData* t = Data()) t->id.assign(id.data(), id.size());
  return *this;
}

Tween& Tween::SetTarget(Object& target) {
  if (TweenData* t = Data()) t->target.Reset(&target);
  return *this;
}

Tween& Tween::SetLink(Component& owner) {
  if (TweenData* t = Data()) t->owner.Reset(&owner);
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (TweenData* t = Data()) {
    // The end value is resolved at the start, so a later change is ignored.
    if (!t->started) t->relative = relative;
  }
  return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
  if (TweenData* t = Data()) t->snapping = snapping;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (TweenData* t = Data()) t->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (TweenData* t = Data()) t->unscaled = unscaled;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  // Holds a single callback: a second call replaces the first.
  if (TweenData* t = Data()) t->onStart = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (TweenData* t = Data()) t->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (TweenData* t = Data()) t->onComplete = std::move(fn);
  return *this;
}

namespace {
void Send(const Handle<TweenManager>& manager, const Tween& tween, TweenControl what) {
  if (TweenManager* m = manager.Get()) m->Control(tween, what);
}
}  // namespace

void Tween::Play() { Send(_manager, *this, TweenControl::Play); }
void Tween::PlayForward() { Send(_manager, *this, TweenControl::PlayForward); }
void Tween::PlayBackwards() { Send(_manager, *this, TweenControl::PlayBackwards); }
void Tween::Pause() { Send(_manager, *this, TweenControl::Pause); }
void Tween::TogglePause() { Send(_manager, *this, TweenControl::TogglePause); }
void Tween::Restart() { Send(_manager, *this, TweenControl::Restart); }
void Tween::Complete() { Send(_manager, *this, TweenControl::Complete); }
void Tween::Kill(bool complete) { Send(_manager, *this, complete ? TweenControl::KillAndComplete : TweenControl::Kill); }

}  // namespace tf
