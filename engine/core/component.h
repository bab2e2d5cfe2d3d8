#pragma once
// Components carry all behaviour. The world calls their hooks; a component never outlives its object.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/handle.h"
#include "engine/core/type_info.h"

namespace tf {

class Object;
class Transform;
class World;
class Collider;
class Routine;
struct RoutineId;

class Component : public Entity {
 public:
  ~Component() override = default;

  Object& GetObject() const { return *_owner; }
  Transform& GetTransform() const;
  World& GetWorld() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const;
  bool Started() const { return _started; }
  bool Awoken() const { return _awoken; }
  bool Resting() const { return _resting; }

  // Timed routines run on this component and end with it.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // The registered type (fields and operations), if any.
  virtual const TypeInfo* Type() const { return nullptr; }

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

 private:
  friend class Object;
  friend class World;
  Object* _owner = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
  bool _destroyPending = false;
  bool _resting = false;  // left out of the Update list until woken
  // Which of Update and LateUpdate the type overrides: the world schedules only those, so the
  // many components without a per-frame hook cost nothing per frame.
  uint8_t _frameHooks = kUpdateHook | kLateUpdateHook;
  size_t _updateIndex = kUnscheduled;      // place in the world's Update list
  size_t _lateUpdateIndex = kUnscheduled;  // place in the world's LateUpdate list

 public:
  static constexpr uint8_t kUpdateHook = 1;
  static constexpr uint8_t kLateUpdateHook = 2;
  static constexpr size_t kUnscheduled = SIZE_MAX;
};

// The per-frame hooks a component type overrides, known when it is created by type. A hook the
// type hides from view counts as overridden.
template <class T>
constexpr uint8_t FrameHooksOf() {
  uint8_t hooks = 0;
  if constexpr (requires { &T::Update; }) {
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= Component::kUpdateHook;
  } else {
    hooks |= Component::kUpdateHook;
  }
  if constexpr (requires { &T::LateUpdate; }) {
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= Component::kLateUpdateHook;
  } else {
    hooks |= Component::kLateUpdateHook;
  }
  return hooks;
}

}  // namespace tf
