#pragma once
// Generational handles: the only way game code keeps hold of something that can be destroyed.
// A handle reads as empty once its target is gone, so nothing can dangle.
#include <cstdint>
#include <type_traits>

#include "engine/core/slot_pool.h"

namespace tf {

class Entity;

// Process-wide slot table shared by every object and component of every world.
// Slots are reused; the generation tells a new occupant from the old one.
class EntityTable {
 public:
  static uint32_t Register(Entity* entity, uint32_t& generationOut);
  static void Release(uint32_t slot);
  static Entity* Lookup(uint32_t slot, uint32_t generation) {
    const Slot* s = Pool().Find(slot, generation);
    return s ? s->entity : nullptr;
  }

 private:
  struct Slot {
    Entity* entity = nullptr;
    uint32_t generation = 1;
  };
  static SlotPool<Slot>& Pool();
};

// Base of everything a handle can point at.
class Entity {
 public:
  Entity();
  virtual ~Entity();
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  uint32_t Slot() const { return _slot; }
  uint32_t Generation() const { return _generation; }
  // True until the entity is destroyed (handles read empty from then on).
  bool Alive() const { return _slot != kDead; }

 protected:
  friend class World;
  // Makes every handle to this entity read empty; the memory may live on a little longer.
  void Retire();

 private:
  static constexpr uint32_t kDead = UINT32_MAX;
  uint32_t _slot = kDead;
  uint32_t _generation = 0;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(other.Get()) {}

  T* Get() const {
    Entity* e = EntityTable::Lookup(_slot, _generation);
    if (!e) return nullptr;
    if constexpr (std::is_base_of_v<Entity, T>) {
      return static_cast<T*>(e);
    } else {
      return dynamic_cast<T*>(e);  // interfaces that are not entities themselves
    }
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return _slot == o._slot && _generation == o._generation; }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset(const T* target = nullptr) {
    if (!target) {
      _slot = UINT32_MAX;
      _generation = 0;
      return;
    }
    const Entity* e;
    if constexpr (std::is_base_of_v<Entity, T>) {
      e = target;
    } else {
      e = dynamic_cast<const Entity*>(target);
    }
    _slot = e ? e->Slot() : UINT32_MAX;
    _generation = e ? e->Generation() : 0;
  }

 private:
  uint32_t _slot = UINT32_MAX;
  uint32_t _generation = 0;
};

}  // namespace tf
