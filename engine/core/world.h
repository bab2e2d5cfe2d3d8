#pragma once
// One world per run: the loaded objects, the frame loop, time, keys, and the engine modules
// (physics, tweens, input, scenes...) that plug into the frame at their phase.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/keys.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace tf {

class RoutineScheduler;

// The fixed order of one frame. Start, Update, routines, LateUpdate and destruction are the
// world's own; modules subscribe to the others.
enum class FramePhase { Input, Contacts, Tweens, SceneLoad, Render, Count };

class WorldModule {
 public:
  virtual ~WorldModule() = default;
  virtual void OnPhase(FramePhase) {}
  // A module that wakes resting components (physics) may take changes in lazily; the update
  // loop asks it to take in what is pending before it passes a resting component's turn.
  virtual bool ChangesPending() const { return false; }
  virtual void TakeInChanges() {}
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world most recently created and still alive (for code that has no component at hand).
  static World* Current();

  // Objects.
  Object& CreateObject(std::string name, Object* parent = nullptr);
  // Deferred to the end of the frame; takes the children along.
  void Destroy(Object& object);
  void Destroy(Component& component);
  // Runs the pending destructions now (scene loading, world teardown).
  void FlushDestroyed();
  const std::vector<Object*>& Objects() const { return _objects; }
  std::vector<Object*> RootObjects() const;

  // Look-ups across the world; inactive objects are skipped unless asked for.
  Object* Find(std::string_view name) const;
  Object* FindWithTag(std::string_view tag) const;
  void FindObjectsWithTag(std::string_view tag, std::vector<Object*>& out) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Object* o : _objects) {
      if (!o || o->_destroyPending || (!includeInactive && !o->ActiveInHierarchy())) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  // Every component of type T on the live objects, as FindObjectsOfType lists them, without
  // making a list (for queries in a frame of play).
  template <class T, class F>
  void ForEachObjectOfType(F&& visit, bool includeInactive = false) const {
    for (Object* o : _objects) {
      if (!o || o->_destroyPending || (!includeInactive && !o->ActiveInHierarchy())) continue;
      for (const auto& c : o->Components()) {
        if (c->_destroyPending) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) visit(*t);
      }
    }
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Object* o : _objects) {
      if (!o || o->_destroyPending || (!includeInactive && !o->ActiveInHierarchy())) continue;
      o->GetComponents<T>(out);
    }
    return out;
  }

  // While suspended, new components wait for ResumeAwake before Awake/OnEnable run
  // (a scene is built whole before any of it wakes).
  void SuspendAwake();
  void ResumeAwake();

  // The frame.
  void Step();  // one frame of the fixed step
  void Step(float unscaledDelta);
  Time& GetTime() { return _time; }
  const Time& GetTime() const { return _time; }
  KeyState& Keys() { return _keys; }
  const KeyState& Keys() const { return _keys; }
  RoutineScheduler& Routines() { return *_routines; }

  void RequestQuit() { _quitRequested = true; }
  bool QuitRequested() const { return _quitRequested; }

  // Modules: one instance of each type per world, created on first use.
  template <class T>
  T& GetModule() {
    for (auto& [type, module] : _modules) {
      if (type == std::type_index(typeid(T))) return static_cast<T&>(*module);
    }
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    _modules.emplace_back(std::type_index(typeid(T)), std::move(owned));
    return ref;
  }
  template <class T>
  T* FindModule() const {
    for (auto& [type, module] : _modules) {
      if (type == std::type_index(typeid(T))) return static_cast<T*>(module.get());
    }
    return nullptr;
  }
  void Subscribe(FramePhase phase, WorldModule& module);

  // Objects whose world transform may have changed since the last drain (physics keeps its
  // index current with it). The callback may not create or move objects.
  void DrainMovedObjects(const std::function<void(Object&)>& visit);
  bool HasMovedObjects() const { return !_moved.empty(); }
  // True when no object or component is between being switched off or marked for destruction
  // and having heard of it: then every component whose OnEnable ran and whose OnDisable has
  // not is active and enabled, and no object is about to go (physics then trusts its index).
  bool SwitchingSettled() const {
    return _switchingOff == 0 && _pendingDestroyObjects.empty() && _pendingDestroyComponents.empty();
  }

  // Resting: a component whose Update would change nothing until something near it changes
  // leaves the Update list until it is woken (by the module that watches its surroundings, by
  // a move of its object, or by being switched off). Its place in the order stays, so a
  // component woken before its turn in a frame still runs in that frame.
  void RestUntilWoken(Component& c);
  void EndRest(Component& c);
  void SetRestWaker(WorldModule* module) { _restWaker = module; }

  // Runs a component hook, logging an exception that escapes it with the object's name.
  template <class F>
  void SafeCall(Component& c, std::string_view hook, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      LogHookException(c, hook, e.what());
    } catch (...) {
      LogHookException(c, hook, "unknown exception");
    }
  }

 private:
  friend class Object;
  friend class Component;
  friend class Transform;

  void RunPhase(FramePhase phase);
  void RunStarts();
  void RunUpdates(bool late);
  void RunLateUpdates();
  static bool RunsThisFrame(const Component* c);
  size_t NextAwakeUpdater(size_t from, size_t end) const;
  void SetUpdaterAwake(size_t index, bool awake);
  void EndRestOf(Object& o);
  void Unschedule(Component& c);
  void Register(Component& c);
  void Wake(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);
  void ActivationChanged(Object& o, bool wasActive);
  void NoteMoved(Object& o);
  void DestroyNow(Object& o);
  void DestroyNow(Component& c);
  void CompactLists();
  static void CompactSchedule(std::vector<Component*>& list, size_t Component::*index);
  void LogHookException(Component& c, std::string_view hook, const char* what);

  Time _time;
  KeyState _keys;
  bool _quitRequested = false;
  int _awakeSuspended = 0;
  int _switchingOff = 0;  // objects whose components are being told they are switched off
  bool _needsCompaction = false;

  std::vector<Object*> _objects;              // every live object, in creation order
  std::vector<std::unique_ptr<Object>> _owned;  // ownership, same order as _objects
  std::vector<Component*> _updaters;          // components whose type overrides Update, in creation order
  std::vector<Component*> _lateUpdaters;      // ... and LateUpdate
  std::vector<uint64_t> _awakeUpdaters;       // bit i: _updaters[i] is not resting
  WorldModule* _restWaker = nullptr;
  std::vector<Handle<Component>> _pendingStart;
  std::vector<Handle<Component>> _pendingAwake;
  std::vector<Handle<Object>> _pendingDestroyObjects;
  std::vector<Handle<Component>> _pendingDestroyComponents;
  std::vector<Handle<Object>> _moved;
  std::unique_ptr<RoutineScheduler> _routines;
  std::vector<std::pair<std::type_index, std::unique_ptr<WorldModule>>> _modules;
  std::vector<WorldModule*> _subscribers[static_cast<int>(FramePhase::Count)];
  World* _previousCurrent = nullptr;
};

}  // namespace tf
