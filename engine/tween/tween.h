#pragma once
// A tween animates one value of one target over time. Game code holds it through `Tween`, a
// small handle that is safe to keep: once the tween has ended (completed, killed, or its target
// destroyed) every query answers "not active" and every call does nothing.
//
//   Tween t = Tweens::Move(world, rock, target, 0.9f)
//                 .SetEase(Ease::InOutCubic)
//                 .OnStart([&] { busy = true; })      // first update after the delay
//                 .OnComplete([&] { busy = false; });
//
// Setters return the handle so they chain; they are meant for the moment of creation (callbacks
// are std::function and may allocate). Values are read from the target when the tween starts,
// i.e. on its first update after the delay, not when it is created.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/tween/ease.h"

namespace tf {

class Object;
class Component;
class TweenManager;
struct TweenData;

// What happens at the end of a loop: start over, run back, or carry on from where it ended.
enum class LoopType { Restart, Yoyo, Incremental };

// Rotations: the shortest way between two orientations, or the Euler angles interpolated one by
// one (so 0 -> 360 on y is a whole turn).
enum class RotateMode { Shortest, Euler };

inline constexpr int kEndlessLoops = -1;

class Tween {
 public:
  Tween() = default;

  // ---- state ----
  // Exists: not killed, not auto-killed after completing, target still alive.
  bool IsActive() const;
  // Active, not paused and not complete.
  bool IsPlaying() const;
  bool IsPaused() const;
  // Reached its end (only observable on a tween that is kept, see SetAutoKill).
  bool IsComplete() const;
  bool IsBackwards() const;
  // Its delay has passed and it has read its start value.
  bool IsStarted() const;
  // Loops finished so far (0 during the first).
  int CompletedLoops() const;
  std::string_view Id() const;

  // ---- settings (at creation) ----
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // Total number of runs: 1 plays once, kEndlessLoops forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetId(std::string_view id);
  // The object that "control by target" finds this tween by; the tween also ends with it.
  Tween& SetTarget(Object& target);
  // The tween ends (silently) with this component too.
  Tween& SetLink(Component& owner);
  // The end value is added to the start value instead of replacing it.
  Tween& SetRelative(bool relative = true);
  // Rounds written positions and scales to whole units.
  Tween& SetSnapping(bool snapping);
  // Completed tweens are removed unless told otherwise (a kept one can be played backwards).
  Tween& SetAutoKill(bool autoKill);
  // Advances by real time, unaffected by the global time scale.
  Tween& SetUnscaledTime(bool unscaled = true);
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);

  // ---- control ----
  // Resumes in its current direction; a completed tween stays as it is.
  void Play();
  void PlayForward();
  // Runs back towards its start, through the loops already played, then waits there paused.
  void PlayBackwards();
  void Pause();
  void TogglePause();
  // Back to the start value (and the delay), playing forwards.
  void Restart();
  // Jumps to the end (of the last loop; of the current one when endless) and completes.
  void Complete();
  // Ends it; with complete, it first jumps to its end and runs its completion.
  void Kill(bool complete = false);

  bool operator==(const Tween& o) const { return _manager == o._manager && _slot == o._slot && _generation == o._generation; }
  explicit operator bool() const { return IsActive(); }

 private:
  friend class TweenManager;
  Tween(const TweenManager* manager, uint32_t slot, uint32_t generation);
  TweenData* Data() const;

  Handle<TweenManager> _manager;
  uint32_t _slot = 0;
  uint32_t _generation = 0;
};

}  // namespace tf
