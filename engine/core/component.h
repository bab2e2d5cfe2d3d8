#pragma once
// Components carry all behaviour. The world calls their hooks; a component never outlives its object.
#include <cstddef>
#include <string_view>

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
  size_t _behaviourIndex = 0;  // place in the world's update list
};

}  // namespace tf
