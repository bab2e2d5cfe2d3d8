#pragma once
// Runs every tween of one world in the world's Tweens phase (after routines, before LateUpdate),
// by the scaled frame time unless a tween asks for real time. Tweens live in a pool: once the
// pool has grown to the number of tweens a level runs at a time, a frame allocates nothing.
//
// Reached through world.GetModule<TweenManager>(); game code normally uses the Tweens helpers.
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/slot_pool.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_data.h"

namespace tf {

// Things one can do to a tween, or to every tween with an id or on a target.
enum class TweenControl { Play, PlayForward, PlayBackwards, Pause, TogglePause, Restart, Complete, Kill, KillAndComplete };

class TweenManager final : public WorldModule, public Entity {
 public:
  explicit TweenManager(World& world);
  ~TweenManager() override;

  World& GetWorld() const { return _world; }
  void OnPhase(FramePhase phase) override;

  // Every live tween whose id is `id` (an empty id matches nothing), or whose target is `target`.
  // Returns how many tweens it reached.
  int Control(std::string_view id, TweenControl what);
  // includeComponents false leaves out the tweens of tween components (reached through them).
  int Control(const Object& target, TweenControl what, bool includeComponents = true);
  int Control(Tween tween, TweenControl what);

  // Tweens alive now (running, waiting for their delay, paused, or kept after completing).
  size_t ActiveCount() const;
  // Tweens that will still move something by themselves (running or waiting for their delay; not
  // paused, complete or endless) whose target object `counts` accepts; tweens without one are
  // left out. What a caller asks to tell "everything has come to rest".
  template <class F>
  size_t CountMoving(F&& counts) const {
    size_t n = 0;
    for (uint32_t slot : _active) {
      const TweenData& t = _slots[slot];
      if (!t.live || t.paused || t.complete || t.loops < 0 || t.target.Gone()) continue;
      const Object* target = t.target.handle.Get();
      if (target && counts(*target)) ++n;
    }
    return n;
  }

  // Tween components (TweenAnimation, TweenPath) register on waking, so that they can be found
  // by id or object even after their tween has ended.
  void RegisterComponent(Component& component);
  template <class F>
  void ForEachComponent(F&& visit) {
    const size_t n = _components.size();
    for (size_t i = 0; i < n; ++i) {
      if (Component* c = _components[i].Get()) visit(*c);
    }
    DropDeadComponents();
  }

  // Called by the factory functions in Tweens: a fresh tween of `kind`, running, no callbacks.
  Tween Create(TweenKind kind, float duration);
  TweenData* Find(const Tween& tween);

 private:
  friend class Tween;
  TweenData* Find(uint32_t slot, uint32_t generation);
  void Advance(float scaledDelta, float unscaledDelta);
  void Step(TweenData& t, float dt);
  bool Begin(TweenData& t);
  bool Render(TweenData& t);
  void Finish(TweenData& t);
  void Apply(TweenData& t, TweenControl what);
  void Restart(TweenData& t);
  void Complete(TweenData& t);
  void Kill(TweenData& t);
  void Fire(TweenData& t, std::function<void()> TweenData::*which, const char* what);
  void EndControl();
  void Compact();
  void DropDeadComponents();

  World& _world;
  // A deque: callbacks may create tweens while one is being stepped, and it must stay in place.
  SlotPool<TweenData, std::deque<TweenData>> _slots;
  std::vector<uint32_t> _active;  // slots in creation order (dead ones until the next compaction)
  std::vector<Handle<Component>> _components;
  size_t _dead = 0;
  uint32_t _seed = 1;
  bool _advancing = false;
  int _controlDepth = 0;  // control calls under way (callbacks may nest them)
};

}  // namespace tf
