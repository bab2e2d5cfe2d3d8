/*
 * Gives each entity a table slot at construction and takes it back at Retire or destruction,
 * whichever comes first.
 */
#include "engine/core/handle.h"

namespace tf {

SlotPool<EntityTable::Slot>& EntityTable::Pool() {
  static SlotPool<Slot> pool;
  return pool;
}

uint32_t EntityTable::Register(Entity* entity, uint32_t& generationOut) {
  const uint32_t slot = Pool().Acquire();
  Slot& s = Pool()[slot];
  s.entity = entity;
  generationOut = s.generation;
  return slot;
}

void EntityTable::Release(uint32_t slot) {
  Pool()[slot].entity = nullptr;
  Pool().Release(slot);
}

Entity::Entity() { _slot = EntityTable::Register(this, _generation); }

Entity::~Entity() { Retire(); }

void Entity::Retire() {
  // The destructor comes here too; a second release could free a slot already reused by another
  // entity.
  if (_slot == kDead) return;
  EntityTable::Release(_slot);
  _slot = kDead;
}

}  // namespace tf
