/*
 * Runs coroutines across frames for the components that own them. A co_await only records in the
 * promise what is waited for; the coroutine then suspends, and Tick later asks Ready about the
 * innermost nested routine and lets Resume continue it. Entries are reached by id or index, since
 * a body may start routines and so move the list. Stopping marks an entry dead, Kill destroys its
 * frames, and Compact drops it once Tick is no longer walking the list.
 */
#include "engine/routine/routine.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace tf {

namespace {
// Notes the frame in which the wait began, so that Ready can hold the routine back until a later
// one.
void Queue(Routine::promise_type& p, Routine::WaitKind kind) {
  p.wait = kind;
  p.queuedFrame = p.world ? p.world->GetTime().frameCount : 0;
}
}  // namespace

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
  Queue(*this, WaitKind::NextFrame);
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Seconds s) {
  Queue(*this, WaitKind::Seconds);
  resumeAt = (world ? world->GetTime().time : 0.0) + s.seconds;
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(SecondsRealtime s) {
  Queue(*this, WaitKind::Realtime);
  resumeAt = (world ? world->GetTime().unscaledTime : 0.0) + s.seconds;
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Until u) {
  Queue(*this, WaitKind::Until);
  until = std::move(u.predicate);
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitRoutine w) {
  Queue(*this, WaitKind::Routine);
  waitFor = w.id;
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine&& nested) {
  Queue(*this, WaitKind::Child);
  // The promise now holds the nested frame: Resume destroys it when it ends, Kill when the routine
  // is stopped or fails. An empty Routine leaves `child` null, and Resume then carries on at once.
  child = nested.Release();
  if (child) child.promise().world = world;
  return {};
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : _entries) Kill(e);
  _entries.clear();
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner.Alive() || !owner.GetObject().ActiveInHierarchy()) {
    Log::ErrorF("{}: a routine cannot start on an inactive object", owner.GetObject().Name());
    h.destroy();
    return {};
  }
  h.promise().world = &_world;
  const RoutineId id{_nextId++};
  // Listed before its first run, so that the body can already be found by id.
  _entries.push_back(Entry{id, Handle<Component>(&owner), h, false});
  if (Resume(_entries.size() - 1)) {
    for (auto& e : _entries) {
      if (e.id == id) Kill(e);
    }
    if (!_ticking) Compact();
  }
  return id;
}

Routine::Handle RoutineScheduler::Innermost(Routine::Handle h) {
  while (h.promise().wait == Routine::WaitKind::Child && h.promise().child) h = h.promise().child;
  return h;
}

bool RoutineScheduler::Ready(const Routine::promise_type& p) const {
  const Time& t = _world.GetTime();
  const bool laterFrame = t.frameCount > p.queuedFrame;
  switch (p.wait) {
    case Routine::WaitKind::None:
      return true;
    case Routine::WaitKind::NextFrame:
      return laterFrame;
    case Routine::WaitKind::Seconds:
      // The tolerance absorbs rounding: 0.2f widens to about 0.200000003, so a wait begun at 0
      // would otherwise miss a frame at 0.2.
      return laterFrame && t.time + 1e-6 >= p.resumeAt;
    case Routine::WaitKind::Realtime:
      return laterFrame && t.unscaledTime + 1e-6 >= p.resumeAt;
    case Routine::WaitKind::Until:
      return laterFrame && (!p.until || p.until());
    case Routine::WaitKind::Routine:
      // Needs no later frame. An id that is unknown or already removed counts as ended, so the
      // wait finishes.
      return !Running(p.waitFor);
    case Routine::WaitKind::Child:
      return true;
  }
  return true;
}

bool RoutineScheduler::Resume(size_t index) {
  const RoutineId id = _entries[index].id;
  // Resume nests when a body starts another routine, so the outer id is kept and put back at the
  // end.
  const RoutineId outer = _running;
  _running = id;
  bool ended = false;
  for (;;) {
    Routine::Handle root = _entries[index].handle;
    Routine::Handle h = Innermost(root);
    Routine::Handle parent = nullptr;
    if (h != root) {
      parent = root;
      while (parent.promise().child != h) parent = parent.promise().child;
    }
    h.promise().wait = Routine::WaitKind::None;
    h.resume();
    Entry& e = _entries[index];  // the body may have started routines (and grown the list)
    // An exception in a nested routine is logged and ends the whole routine; it is not rethrown
    // into the parent that awaits it.
    if (h.promise().error) {
      std::string what = "unknown exception";
      try {
        std::rethrow_exception(h.promise().error);
      } catch (const std::exception& ex) {
        what = ex.what();
      } catch (...) {
      }
      Component* owner = e.owner.Get();
      Log::ErrorF("{}: routine: {}", owner ? owner->GetObject().Name() : std::string("?"), what);
      ended = true;
      break;
    }
    // The body stopped its own routine. Kill left the frames alone while the id was running; the
    // caller's Kill destroys them after _running is restored.
    if (e.dead) {
      ended = true;
      break;
    }
    if (h.done()) {
      if (!parent) {
        ended = true;
        break;
      }
      h.destroy();
      parent.promise().child = nullptr;
      parent.promise().wait = Routine::WaitKind::None;
      continue;  // the waiting routine carries on at once
    }
    if (h.promise().wait == Routine::WaitKind::Child) continue;  // a nested routine starts at once
    break;
  }
  _running = outer;
  return ended;
}

void RoutineScheduler::Tick() {
  _ticking = true;
  // The size is read on each pass, so routines started during this tick are visited too; their
  // recorded frame keeps timed waits from ending in it.
  for (size_t i = 0; i < _entries.size(); ++i) {
    if (_entries[i].dead) continue;
    Component* owner = _entries[i].owner.Get();
    if (!owner || !owner->GetObject().ActiveInHierarchy()) {
      Kill(_entries[i]);
      continue;
    }
    if (!Ready(Innermost(_entries[i].handle).promise())) continue;
    if (Resume(i)) Kill(_entries[i]);
  }
  _ticking = false;
  Compact();
}

void RoutineScheduler::Kill(Entry& e) {
  e.dead = true;
  if (e.id == _running) return;  // destroyed once it suspends
  Routine::Handle h = e.handle;
  e.handle = nullptr;
  while (h) {
    // Read first, because the promise lies in the frame about to be destroyed, and destroying a
    // parent does not destroy its child.
    Routine::Handle child = h.promise().child;
    h.destroy();
    h = child;
  }
}

void RoutineScheduler::Compact() {
  // A dead entry that still has its handle has not been destroyed yet, so it stays listed until
  // Kill can do that.
  _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.dead && !e.handle; }),
                 _entries.end());
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& e : _entries) {
    if (e.id == id && !e.dead) Kill(e);
  }
  if (!_ticking) Compact();
}

void RoutineScheduler::StopAllOf(const Component& owner) {
  for (auto& e : _entries) {
    if (!e.dead && e.owner == &owner) Kill(e);
  }
  if (!_ticking) Compact();
}

void RoutineScheduler::StopAll() {
  for (auto& e : _entries) {
    if (!e.dead) Kill(e);
  }
  if (!_ticking) Compact();
}

// False from the moment of Stop, even while the dead entry is still listed.
bool RoutineScheduler::Running(RoutineId id) const {
  for (const auto& e : _entries) {
    if (e.id == id) return !e.dead;
  }
  return false;
}

}  // namespace tf

namespace tf {

size_t RoutineScheduler::CountRunning(const std::function<bool(const Component& owner)>& which) const {
  size_t n = 0;
  for (const auto& e : _entries) {
    if (e.dead) continue;
    const Component* owner = e.owner.Get();
    // A routine whose owner is gone is not counted, though it stays listed until the next Tick
    // ends it.
    if (owner && which(*owner)) ++n;
  }
  return n;
}

}  // namespace tf
