/*
 * Owns a world's objects and takes their components through waking, starting, per-frame updates
 * and destruction. Step runs the frame in a fixed order, and things marked for destruction stay in
 * memory until FlushDestroyed. Objects and scheduled components know their own index in the lists,
 * so a removal leaves a null in place and CompactLists later closes the gaps and renumbers. A bit
 * per updater lets resting components be skipped until a move or the rest waker brings them back.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <bit>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/routine/routine.h"

namespace tf {

namespace {
World* gCurrent = nullptr;

// Pre-order walk of a subtree that tolerates hooks adding children or components.
template <class F>
void ForEachInSubtree(Object& root, F&& f) {
  f(root);
  for (size_t i = 0; i < root.Children().size(); ++i) ForEachInSubtree(*root.Children()[i], f);
}
}  // namespace

World::World() : _routines(std::make_unique<RoutineScheduler>(*this)) {
  // Worlds can nest: the newest one is current, and its destructor puts the previous one back.
  _previousCurrent = gCurrent;
  gCurrent = this;
}

World::~World() {
  _routines->StopAll();
  // Roots go through the normal destruction path, so their hooks run and DestroyNow can still
  // reach _routines; routines and modules are released only afterwards.
  for (Object* o : _objects) {
    if (o && !o->_parent) Destroy(*o);
  }
  FlushDestroyed();
  _routines.reset();
  _modules.clear();
  if (gCurrent == this) gCurrent = _previousCurrent;
}

World* World::Current() { return gCurrent; }

Object& World::CreateObject(std::string name, Object* parent) {
  auto owned = std::make_unique<Object>(*this, std::move(name));
  Object& o = *owned;
  // One index serves both _objects and _owned, so the two must grow and be compacted together.
  o._index = _objects.size();
  _objects.push_back(&o);
  _owned.push_back(std::move(owned));
  if (parent) o.SetParent(parent, false);
  return o;
}

std::vector<Object*> World::RootObjects() const {
  std::vector<Object*> roots;
  for (Object* o : _objects) {
    if (o && !o->_parent) roots.push_back(o);
  }
  return roots;
}

Object* World::Find(std::string_view name) const {
  for (Object* o : _objects) {
    if (o && o->ActiveInHierarchy() && o->Name() == name) return o;
  }
  return nullptr;
}

Object* World::FindWithTag(std::string_view tag) const {
  for (Object* o : _objects) {
    if (o && o->ActiveInHierarchy() && o->Tag() == tag) return o;
  }
  return nullptr;
}

void World::FindObjectsWithTag(std::string_view tag, std::vector<Object*>& out) const {
  for (Object* o : _objects) {
    if (o && o->ActiveInHierarchy() && o->Tag() == tag) out.push_back(o);
  }
}

// ---- lifecycle ----

void World::Register(Component& c) {
  if (c._frameHooks & Component::kUpdateHook) {
    c._updateIndex = _updaters.size();
    _updaters.push_back(&c);
    SetUpdaterAwake(c._updateIndex, true);
  }
  if (c._frameHooks & Component::kLateUpdateHook) {
    c._lateUpdateIndex = _lateUpdaters.size();
    _lateUpdaters.push_back(&c);
  }
  // Start is queued whatever the state of the object; RunStarts holds the entry back until the
  // component is awake, enabled and active.
  _pendingStart.emplace_back(&c);
  if (_awakeSuspended > 0) {
    _pendingAwake.emplace_back(&c);
  } else if (c._owner->ActiveInHierarchy()) {
    Wake(c);
  }
}

void World::Wake(Component& c) {
  if (!c._awoken) {
    c._awoken = true;
    SafeCall(c, "Awake", [&] { c.Awake(); });
  }
  // Checked after Awake, since that hook may itself disable the component, destroy it or switch
  // its object off.
  if (c._enabled && !c._destroyPending && c._owner->ActiveInHierarchy()) Enable(c);
}

void World::Enable(Component& c) {
  if (c._enableCalled) return;
  // Set before the hook runs, so that a nested call cannot run OnEnable twice. Disable clears it,
  // which pairs each OnDisable with an earlier OnEnable.
  c._enableCalled = true;
  SafeCall(c, "OnEnable", [&] { c.OnEnable(); });
}

void World::Disable(Component& c) {
  // Switched on again, it must look at its surroundings anew.
  EndRest(c);
  if (!c._enableCalled) return;
  c._enableCalled = false;
  SafeCall(c, "OnDisable", [&] { c.OnDisable(); });
}

void World::ActivationChanged(Object& root, bool wasActive) {
  const bool now = root.ActiveInHierarchy();
  if (now == wasActive) return;
  // Objects below an inactive child were inactive before and stay so: skip them.
  auto visit = [&](auto& self, Object& o) -> void {
    if (&o != &root && !o.ActiveSelf()) return;
    for (size_t i = 0; i < o._components.size(); ++i) {
      Component& c = *o._components[i];
      if (c._destroyPending) continue;
      if (now) {
        if (_awakeSuspended == 0) Wake(c);
      } else {
        Disable(c);
        _routines->StopAllOf(c);
      }
    }
    for (size_t i = 0; i < o._children.size(); ++i) self(self, *o._children[i]);
  };
  if (now) {
    visit(visit, root);
    return;
  }
  // Counts the switch-offs in progress, nested ones included; the destructor takes the count back
  // however the scope is left.
  struct Counted {
    int& n;
    explicit Counted(int& count) : n(++count) {}
    ~Counted() { --n; }
  } switchingOff(_switchingOff);
  visit(visit, root);
}

void World::SuspendAwake() { ++_awakeSuspended; }

void World::ResumeAwake() {
  // Suspensions nest: after two SuspendAwake calls only the second resume wakes anything. A
  // surplus resume does nothing.
  if (_awakeSuspended == 0 || --_awakeSuspended > 0) return;
  for (size_t i = 0; i < _pendingAwake.size(); ++i) {
    Component* c = _pendingAwake[i].Get();
    if (c && !c->_destroyPending && c->_owner->ActiveInHierarchy()) Wake(*c);
  }
  _pendingAwake.clear();
}

// ---- the frame ----

void World::Step() { Step(_time.fixedStep); }

void World::Step(float unscaledDelta) {
  _time.unscaledDeltaTime = unscaledDelta;
  // With a timeScale of 0.5, a step of 0.02 advances time by 0.01 and unscaledTime by 0.02.
  _time.deltaTime = unscaledDelta * _time.timeScale;
  _time.time += _time.deltaTime;
  _time.unscaledTime += unscaledDelta;
  ++_time.frameCount;

  // Completions of background work (database calls) land here, before anything reads them.
  MainThreadQueue::Drain();
  RunPhase(FramePhase::Input);
  RunPhase(FramePhase::Contacts);
  // Starts come before updates because RunsThisFrame passes over a component that has not started.
  // Late updates follow routines and tweens, and so see their results.
  RunStarts();
  RunUpdates(false);
  _routines->Tick();
  RunPhase(FramePhase::Tweens);
  RunUpdates(true);
  // After both update passes, so that what they destroyed is gone before the SceneLoad and Render
  // phases.
  FlushDestroyed();
  RunPhase(FramePhase::SceneLoad);
  RunPhase(FramePhase::Render);
}

void World::Subscribe(FramePhase phase, WorldModule& module) {
  _subscribers[static_cast<int>(phase)].push_back(&module);
}

void World::RunPhase(FramePhase phase) {
  auto& list = _subscribers[static_cast<int>(phase)];
  // The size is read anew each turn, so a module subscribed to this phase while it runs is called
  // too.
  for (size_t i = 0; i < list.size(); ++i) list[i]->OnPhase(phase);
}

void World::RunStarts() {
  // Entries that cannot start yet are shifted down in place. With A ready, B inactive and C ready,
  // A and C start and B moves to index 0. Components registered by a Start hook land at the end
  // and are reached in the same pass.
  size_t keep = 0;
  for (size_t i = 0; i < _pendingStart.size(); ++i) {
    Handle<Component> h = _pendingStart[i];
    Component* c = h.Get();
    if (!c || c->_started) continue;
    if (c->_awoken && c->_enabled && !c->_destroyPending && c->_owner->ActiveInHierarchy()) {
      c->_started = true;
      SafeCall(*c, "Start", [&] { c->Start(); });
      continue;
    }
    _pendingStart[keep++] = h;  // waits until it is enabled and active
  }
  _pendingStart.resize(keep);
}

void World::RunUpdates(bool late) {
  if (late) {
    RunLateUpdates();
    return;
  }
  const size_t n = _updaters.size();  // components added meanwhile have not started yet
  size_t i = 0;
  while (true) {
    size_t next = NextAwakeUpdater(i, n);
    // Resting components are passed over: what changed so far in the frame must be taken in
    // first, as it may wake one of them for this very frame.
    if (next > i && _restWaker && (!_moved.empty() || _restWaker->ChangesPending())) {
      _restWaker->TakeInChanges();
      // Searches again from i, not from next. If places 3 and 4 rest and 5 is awake, next is 5;
      // should the changes wake 4, it runs first. A component woken at a place before i waits for
      // the next frame.
      next = NextAwakeUpdater(i, n);
    }
    if (next >= n) return;
    i = next + 1;
    Component* c = _updaters[next];
    if (!RunsThisFrame(c)) continue;
    SafeCall(*c, "Update", [&] { c->Update(); });
  }
}

// An empty place, a component not started, switched off, on its way out or on an inactive object.
bool World::RunsThisFrame(const Component* c) {
  return c && c->_started && c->_enabled && !c->_destroyPending && c->_owner->_activeInHierarchy;
}

void World::RunLateUpdates() {
  // Resting concerns Update alone: the awake bits are not consulted here.
  const size_t n = _lateUpdaters.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = _lateUpdaters[i];
    if (!RunsThisFrame(c)) continue;
    SafeCall(*c, "LateUpdate", [&] { c->LateUpdate(); });
  }
}

// ---- resting ----

size_t World::NextAwakeUpdater(size_t from, size_t end) const {
  if (from >= end) return end;
  size_t word = from / 64;
  // Clears the bits below `from`. For from = 70, word 1 loses its low 6 bits; if bit 9 is the
  // lowest one left, the result is 64 + 9 = 73.
  uint64_t bits = _awakeUpdaters[word] & (~uint64_t(0) << (from % 64));
  while (bits == 0) {
    if (++word * 64 >= end) return end;
    bits = _awakeUpdaters[word];
  }
  // The last word may hold bits for places past `end`, such as updaters registered during the
  // pass; min turns those into "none found".
  return std::min(end, word * 64 + size_t(std::countr_zero(bits)));
}

void World::SetUpdaterAwake(size_t index, bool awake) {
  if (index / 64 >= _awakeUpdaters.size()) _awakeUpdaters.resize(index / 64 + 1, 0);
  const uint64_t bit = uint64_t(1) << (index % 64);
  if (awake) {
    _awakeUpdaters[index / 64] |= bit;
  } else {
    _awakeUpdaters[index / 64] &= ~bit;
  }
}

void World::RestUntilWoken(Component& c) {
  if (c._resting || c._updateIndex == Component::kUnscheduled) return;
  c._resting = true;
  // Lets NoteMoved test one flag instead of walking the components. It may stay set after a single
  // EndRest, which costs just one extra walk.
  c._owner->_hasResting = true;
  SetUpdaterAwake(c._updateIndex, false);
}

void World::EndRest(Component& c) {
  if (!c._resting) return;
  c._resting = false;
  if (c._updateIndex != Component::kUnscheduled) SetUpdaterAwake(c._updateIndex, true);
}

void World::EndRestOf(Object& o) {
  o._hasResting = false;
  for (const auto& c : o._components) EndRest(*c);
}

void World::LogHookException(Component& c, std::string_view hook, const char* what) {
  Log::ErrorF("{}: {}: {}", c._owner ? c._owner->Name() : std::string("?"), hook, what);
}

// ---- destruction ----

void World::Destroy(Object& object) {
  // Only marks and queues, so a hook can destroy its own object while it is still running. A
  // repeated call does nothing.
  if (object._destroyPending || !object.Alive()) return;
  object._destroyPending = true;
  _pendingDestroyObjects.emplace_back(&object);
}

void World::Destroy(Component& component) {
  if (component._destroyPending || !component.Alive()) return;
  component._destroyPending = true;
  _pendingDestroyComponents.emplace_back(&component);
}

void World::FlushDestroyed() {
  bool any = false;
  // OnDestroy hooks may destroy more, so this repeats until both queues are empty. Handles skip
  // whatever has already gone, for instance a component that went with its object.
  while (!_pendingDestroyObjects.empty() || !_pendingDestroyComponents.empty()) {
    any = true;
    for (size_t i = 0; i < _pendingDestroyComponents.size(); ++i) {
      if (Component* c = _pendingDestroyComponents[i].Get()) DestroyNow(*c);
    }
    _pendingDestroyComponents.clear();
    for (size_t i = 0; i < _pendingDestroyObjects.size(); ++i) {
      if (Object* o = _pendingDestroyObjects[i].Get()) DestroyNow(*o);
    }
    _pendingDestroyObjects.clear();
  }
  if (any || _needsCompaction) CompactLists();
}

void World::DestroyNow(Component& c) {
  Disable(c);
  _routines->StopAllOf(c);
  if (c._awoken) SafeCall(c, "OnDestroy", [&] { c.OnDestroy(); });
  c.Retire();
  // Must precede the erase below, which gives up the list's pointer to the component: Unschedule
  // still reads and writes its fields.
  Unschedule(c);
  auto& list = c._owner->_components;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &c) {
      list.erase(it);
      break;
    }
  }
  _needsCompaction = true;
}

void World::DestroyNow(Object& root) {
  if (root._parent && !root._parent->Alive()) return;
  // The whole subtree is marked and switched off before the first OnDestroy, so that those hooks
  // find the objects around them disabled but still in memory.
  ForEachInSubtree(root, [&](Object& o) {
    o._destroyPending = true;
    for (size_t i = 0; i < o._components.size(); ++i) {
      Component& c = *o._components[i];
      c._destroyPending = true;
      Disable(c);
      _routines->StopAllOf(c);
    }
  });
  ForEachInSubtree(root, [&](Object& o) {
    for (size_t i = 0; i < o._components.size(); ++i) {
      Component& c = *o._components[i];
      if (c._awoken) SafeCall(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
  });
  // Collect the subtree before tearing down links.
  std::vector<Object*> doomed;
  ForEachInSubtree(root, [&](Object& o) { doomed.push_back(&o); });
  // Only the root is unlinked from outside; links within the subtree go with its objects.
  if (root._parent) {
    auto& siblings = root._parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &root), siblings.end());
    root._parent = nullptr;
  }
  for (Object* o : doomed) {
    for (auto& c : o->_components) {
      c->Retire();
      Unschedule(*c);
    }
    o->Retire();
    _objects[o->_index] = nullptr;
  }
  // Freed only once the whole subtree is retired and off the schedules. Each _index still holds,
  // as _owned is not compacted until CompactLists.
  for (Object* o : doomed) _owned[o->_index].reset();
  _needsCompaction = true;
}

void World::CompactLists() {
  _needsCompaction = false;
  // Survivors move down and keep their order: from A, null, C, the last goes from place 2 to 1 and
  // its _index follows.
  size_t w = 0;
  for (size_t i = 0; i < _owned.size(); ++i) {
    if (!_owned[i]) continue;
    if (w != i) _owned[w] = std::move(_owned[i]);
    _objects[w] = _owned[w].get();
    _objects[w]->_index = w;
    ++w;
  }
  _owned.resize(w);
  _objects.resize(w);
  CompactSchedule(_updaters, &Component::_updateIndex);
  CompactSchedule(_lateUpdaters, &Component::_lateUpdateIndex);
  // The bits are rebuilt because places have shifted. Rounding up gives 65 updaters (65 + 63) / 64
  // = 2 words.
  _awakeUpdaters.assign((_updaters.size() + 63) / 64, 0);
  for (size_t i = 0; i < _updaters.size(); ++i) SetUpdaterAwake(i, !_updaters[i]->_resting);
}

// The member pointer chooses which index field is rewritten, so one routine serves both schedules.
void World::CompactSchedule(std::vector<Component*>& list, size_t Component::*index) {
  size_t w = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c) continue;
    c->*index = w;
    list[w++] = c;
  }
  list.resize(w);
}

void World::Unschedule(Component& c) {
  EndRest(c);  // an empty place is passed over like any other, never as a resting one
  // Nulled rather than erased: an update pass may be under way, and the indices of later
  // components must hold until compaction.
  if (c._updateIndex != Component::kUnscheduled) _updaters[c._updateIndex] = nullptr;
  if (c._lateUpdateIndex != Component::kUnscheduled) _lateUpdaters[c._lateUpdateIndex] = nullptr;
  c._updateIndex = c._lateUpdateIndex = Component::kUnscheduled;
}

// ---- moved objects ----

void World::NoteMoved(Object& o) {
  // A resting component's surroundings are seen from where its object is.
  if (o._hasResting) EndRestOf(o);
  // Keeps an object in the list at most once between drains, however often it moves.
  if (o._inMovedList) return;
  o._inMovedList = true;
  _moved.emplace_back(&o);
}

void World::DrainMovedObjects(const std::function<void(Object&)>& visit) {
  for (size_t i = 0; i < _moved.size(); ++i) {
    if (Object* o = _moved[i].Get()) {
      // Cleared before the visit, so a move made by the visitor queues the object again and this
      // same loop reaches it. A visitor that moved its object on each visit would keep the drain
      // from ending.
      o->_inMovedList = false;
      visit(*o);
    }
  }
  _moved.clear();
}

}  // namespace tf
