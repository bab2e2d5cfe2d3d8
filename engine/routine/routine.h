#pragma once
// Timed routines: work that spans frames, written as straight-line C++20 coroutines.
//
//   Routine Blink(Image& img) {
//     co_await Seconds{0.2f};
//     img.SetEnabled(false);
//   }
//   component.StartRoutine(Blink(img));
//
// A routine runs at once up to its first wait, then resumes in the routine phase of a later
// frame. It ends when its body returns, when it is stopped, or when its component or object
// is destroyed or its object deactivated.
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/routine/coroutine_compat.h"
#include "engine/routine/frame_pool.h"

namespace tf {

class Component;
class World;

struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

struct NextFrame {};
// Scaled game time.
struct Seconds {
  float seconds;
};
// Unscaled time.
struct SecondsRealtime {
  float seconds;
};
struct Until {
  std::function<bool()> predicate;
};
// Waits for another routine (started anywhere) to end.
struct WaitRoutine {
  RoutineId id;
};

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  enum class WaitKind { None, NextFrame, Seconds, Realtime, Until, Routine, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;
    int64_t queuedFrame = 0;
    std::function<bool()> until;
    RoutineId waitFor;
    Handle child;  // the nested routine being waited on
    std::exception_ptr error;
    World* world = nullptr;

    // Frames come from the pool, so starting a routine during play does not touch the heap.
    static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { RoutineFramePool::Release(frame, size); }

    Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Awaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(Handle) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(Seconds s);
    Awaiter await_transform(SecondsRealtime s);
    Awaiter await_transform(Until u);
    Awaiter await_transform(WaitRoutine w);
    // Runs a nested routine to its end before continuing.
    Awaiter await_transform(Routine&& nested);
  };

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      _h = o._h;
      o._h = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(_h); }
  Handle Release() {
    Handle h = _h;
    _h = {};
    return h;
  }

 private:
  void Reset() {
    if (_h) _h.destroy();
    _h = {};
  }
  Handle _h;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world) : _world(world) {
    RoutineFramePool::Reserve();
    _entries.reserve(256);  // the routines of a level at play
  }
  ~RoutineScheduler();

  RoutineId Start(Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAllOf(const Component& owner);
  void StopAll();
  bool Running(RoutineId id) const;
  size_t Count() const { return _entries.size(); }
  // Routines still running whose owner `which` picks (a search waits for the gameplay ones).
  size_t CountRunning(const std::function<bool(const Component& owner)>& which) const;

  // The routine phase of a frame.
  void Tick();

 private:
  struct Entry {
    RoutineId id;
    Handle<Component> owner;
    Routine::Handle handle;
    bool dead = false;
  };
  // Resumes until the routine (or its innermost nested routine) waits; true when it ended.
  bool Resume(size_t index);
  bool Ready(const Routine::promise_type& p) const;
  static Routine::Handle Innermost(Routine::Handle h);
  void Kill(Entry& e);
  void Compact();

  World& _world;
  std::vector<Entry> _entries;
  uint64_t _nextId = 1;
  RoutineId _running;
  bool _ticking = false;
};

}  // namespace tf
