#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/log.h"
#include "engine/tween/tween_values.h"

namespace tf {

namespace {

// A frame longer than this is a stall (or a bad value), not game time.
constexpr float kMaxStep = 3600.f;
// Bounds the loops one step may skip, so absurd durations cannot overflow the loop counter.
constexpr double kMaxLoopsPerStep = 1.0e9;

bool Endless(const TweenData& t) { return t.loops < 0; }

float Progress(const TweenData& t) {
  float p = t.duration > 0.f ? t.loopTime / t.duration : 1.f;
  if (t.loopType == LoopType::Yoyo && t.loop % 2 == 1) p = 1.f - p;
  return EaseValue(t.ease, p);
}

// Forwards by dt through as many loops as it covers; true when the last loop has ended.
bool MoveOn(TweenData& t, float dt) {
  if (t.duration <= 0.f) {
    if (!Endless(t)) {
      ShiftLoops(t, t.loops - 1 - t.loop);
      t.loop = t.loops - 1;
    }
    t.loopTime = 0.f;
    return true;
  }
  t.loopTime += dt;
  if (t.loopTime < t.duration) return false;
  double whole = std::min(std::floor(static_cast<double>(t.loopTime) / t.duration), kMaxLoopsPerStep);
  if (!Endless(t) && t.loop + whole >= t.loops) {
    ShiftLoops(t, t.loops - 1 - t.loop);
    t.loop = t.loops - 1;
    t.loopTime = t.duration;
    return true;
  }
  t.loopTime = std::fmod(t.loopTime, t.duration);
  t.loop += static_cast<int>(whole);
  ShiftLoops(t, whole);
  return false;
}

// Backwards by dt; true when it has arrived at the very start.
bool MoveBack(TweenData& t, float dt) {
  t.loopTime -= dt;
  if (t.loopTime >= 0.f) return false;
  const double back = t.duration > 0.f ? std::ceil(-static_cast<double>(t.loopTime) / t.duration) : kMaxLoopsPerStep;
  if (back > t.loop) {
    ShiftLoops(t, -t.loop);
    t.loop = 0;
    t.loopTime = 0.f;
    return true;
  }
  t.loop -= static_cast<int>(back);
  ShiftLoops(t, -back);
  t.loopTime = std::clamp(static_cast<float>(t.loopTime + back * t.duration), 0.f, t.duration);
  return false;
}

}  // namespace

namespace {
// More tweens than a level runs at once: its first moves find their slots ready.
constexpr uint32_t kPrefilledTweens = 64;
}  // namespace

TweenManager::TweenManager(World& world) : _world(world) {
  world.Subscribe(FramePhase::Tweens, *this);
  _slots.Prefill(kPrefilledTweens);
  _active.reserve(kPrefilledTweens);
}

TweenManager::~TweenManager() = default;

void TweenManager::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Tweens) return;
  const Time& time = _world.GetTime();
  Advance(time.deltaTime, time.unscaledDeltaTime);
}

void TweenManager::Advance(float scaledDelta, float unscaledDelta) {
  if (_advancing) return;
  _advancing = true;
  const float scaled = std::clamp(scaledDelta, 0.f, kMaxStep);  // NaN becomes 0
  const float unscaled = std::clamp(unscaledDelta, 0.f, kMaxStep);
  // Tweens created by callbacks during this pass start moving in the next one.
  const size_t n = _active.size();
  for (size_t i = 0; i < n; ++i) {
    TweenData& t = _slots[_active[i]];
    if (t.live) Step(t, t.unscaled ? unscaled : scaled);
  }
  _advancing = false;
  if (_controlDepth == 0) Compact();
}

void TweenManager::Step(TweenData& t, float dt) {
  if (TargetsGone(t)) return Kill(t);
  if (t.paused || t.complete) return;
  if (t.backwards && !t.started) {
    t.paused = true;  // nothing played yet: it already is at its start
    return;
  }
  if (!t.backwards && t.delayLeft > 0.f) {
    t.delayLeft -= dt;
    if (t.delayLeft > 0.f) return;
    dt = -t.delayLeft;  // what is left of the frame after the delay
    t.delayLeft = 0.f;
  }
  if (!t.started && (!Begin(t) || t.paused)) return;
  const bool ended = t.backwards ? MoveBack(t, dt) : MoveOn(t, dt);
  if (!Render(t) || !ended) return;
  if (t.backwards) {
    t.paused = true;  // rewound: waits at the start
  } else {
    Finish(t);
  }
}

bool TweenManager::Begin(TweenData& t) {
  ResolveStartAndEnd(t);
  t.started = true;
  Fire(t, &TweenData::onStart, "start");
  if (t.live && TargetsGone(t)) Kill(t);
  return t.live;
}

bool TweenManager::Render(TweenData& t) {
  if (TargetsGone(t)) {
    Kill(t);
    return false;
  }
  ApplyProgress(t, Progress(t));
  Fire(t, &TweenData::onUpdate, "update");
  return t.live;
}

void TweenManager::Finish(TweenData& t) {
  t.complete = true;
  t.backwards = false;
  Fire(t, &TweenData::onComplete, "complete");
  if (t.live && t.autoKill && t.complete) Kill(t);
}

void TweenManager::Fire(TweenData& t, std::function<void()> TweenData::*which, const char* what) {
  if (!(t.*which)) return;
  // The callback runs from a local so that it may replace itself or kill its tween.
  std::function<void()> fn = std::move(t.*which);
  try {
    fn();
  } catch (const std::exception& e) {
    Log::ErrorF("Tween '{}': {} callback failed: {}", t.id, what, e.what());
  } catch (...) {
    Log::ErrorF("Tween '{}': {} callback failed", t.id, what);
  }
  if (t.live && !(t.*which)) t.*which = std::move(fn);
}

// ---- control ----

void TweenManager::Apply(TweenData& t, TweenControl what) {
  if (!t.live) return;
  if (TargetsGone(t)) return Kill(t);
  switch (what) {
    case TweenControl::Play:
      if (!t.complete) t.paused = false;
      return;
    case TweenControl::PlayForward:
      if (t.complete) return;
      t.backwards = false;
      t.paused = false;
      return;
    case TweenControl::PlayBackwards:
      t.complete = false;
      t.backwards = true;
      t.paused = false;
      return;
    case TweenControl::Pause: t.paused = true; return;
    case TweenControl::TogglePause:
      if (!t.complete) t.paused = !t.paused;
      return;
    case TweenControl::Restart: return Restart(t);
    case TweenControl::Complete: return Complete(t);
    case TweenControl::Kill: return Kill(t);
    case TweenControl::KillAndComplete:
      Complete(t);
      return Kill(t);
  }
}

void TweenManager::Restart(TweenData& t) {
  t.loop = 0;
  t.loopTime = 0.f;
  t.delayLeft = t.delay;
  t.complete = false;
  t.backwards = false;
  t.paused = false;
  if (!t.started) return;
  t.from = t.startFrom;
  t.to = t.startTo;
  ApplyProgress(t, Progress(t));
}

void TweenManager::Complete(TweenData& t) {
  if (t.complete && !t.backwards) return;
  if (!t.started && !Begin(t)) return;
  if (!Endless(t)) {
    ShiftLoops(t, t.loops - 1 - t.loop);
    t.loop = t.loops - 1;
  }
  t.loopTime = t.duration;
  t.backwards = false;
  t.delayLeft = 0.f;
  ApplyProgress(t, Progress(t));
  Finish(t);
}

void TweenManager::Kill(TweenData& t) {
  if (!t.live) return;
  t.live = false;  // its handles read empty from now on; the slot is freed by the next compaction
  ++_dead;
}

int TweenManager::Control(std::string_view id, TweenControl what) {
  if (id.empty()) return 0;
  ++_controlDepth;
  int reached = 0;
  const size_t n = _active.size();  // tweens made by callbacks meanwhile are not included
  for (size_t i = 0; i < n; ++i) {
    TweenData& t = _slots[_active[i]];
    if (!t.live || t.id != id) continue;
    ++reached;
    Apply(t, what);
  }
  EndControl();
  return reached;
}

int TweenManager::Control(const Object& target, TweenControl what, bool includeComponents) {
  const Handle<Object> h(&target);
  ++_controlDepth;
  int reached = 0;
  const size_t n = _active.size();
  for (size_t i = 0; i < n; ++i) {
    TweenData& t = _slots[_active[i]];
    if (!t.live || !t.target.set || !(t.target.handle == h)) continue;
    if (t.fromComponent && !includeComponents) continue;
    ++reached;
    Apply(t, what);
  }
  EndControl();
  return reached;
}

int TweenManager::Control(Tween tween, TweenControl what) {
  TweenData* t = Find(tween);
  if (!t) return 0;
  ++_controlDepth;
  Apply(*t, what);
  EndControl();
  return 1;
}

void TweenManager::EndControl() {
  // Slots are recycled only when no loop over them is under way.
  if (--_controlDepth == 0 && !_advancing) Compact();
}

// ---- the pool ----

Tween TweenManager::Create(TweenKind kind, float duration) {
  const uint32_t slot = _slots.Acquire();
  TweenData& t = _slots[slot];
  // A fresh state that keeps the generation and the buffers of the slot's previous tween.
  const uint32_t generation = t.generation;
  std::vector<Vec3> path = std::move(t.path);
  std::string id = std::move(t.id);
  path.clear();
  id.clear();
  t = TweenData{};
  t.generation = generation;
  t.path = std::move(path);
  t.id = std::move(id);
  t.live = true;
  t.kind = kind;
  t.duration = std::max(0.f, duration);  // NaN becomes 0
  t.shake.seed = _seed++;
  _active.push_back(slot);
  return Tween(this, slot, generation);
}

TweenData* TweenManager::Find(const Tween& tween) { return tween._manager == this ? Find(tween._slot, tween._generation) : nullptr; }

TweenData* TweenManager::Find(uint32_t slot, uint32_t generation) {
  TweenData* found = _slots.Find(slot, generation);
  if (!found || !found->live) return nullptr;
  TweenData& t = *found;
  if (TargetsGone(t)) {
    Kill(t);
    return nullptr;
  }
  return &t;
}

size_t TweenManager::ActiveCount() const {
  size_t n = 0;
  for (uint32_t slot : _active) n += _slots[slot].live && !TargetsGone(_slots[slot]) ? 1 : 0;
  return n;
}

void TweenManager::Compact() {
  if (_dead == 0) return;
  size_t keep = 0;
  for (size_t i = 0; i < _active.size(); ++i) {
    const uint32_t slot = _active[i];
    TweenData& t = _slots[slot];
    if (t.live) {
      _active[keep++] = slot;
      continue;
    }
    // Drop what the callbacks captured now, not when the slot is next used.
    t.onStart = nullptr;
    t.onUpdate = nullptr;
    t.onComplete = nullptr;
    t.getter = nullptr;
    t.setter = nullptr;
    _slots.Release(slot);
  }
  _active.resize(keep);
  _dead = 0;
}

void TweenManager::RegisterComponent(Component& component) {
  const Handle<Component> h(&component);
  for (const auto& c : _components) {
    if (c == h) return;
  }
  _components.push_back(h);
}

void TweenManager::DropDeadComponents() {
  _components.erase(std::remove_if(_components.begin(), _components.end(), [](const Handle<Component>& h) { return !h; }),
                    _components.end());
}

}  // namespace tf
