#include "engine/core/handle.h"

namespace tf {

std::vector<EntityTable::Slot>& EntityTable::Slots() {
  static std::vector<Slot> slots;
  return slots;
}

std::vector<uint32_t>& EntityTable::FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}

uint32_t EntityTable::Register(Entity* entity, uint32_t& generationOut) {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[index].entity = entity;
  generationOut = slots[index].generation;
  return index;
}

void EntityTable::Release(uint32_t slot) {
  auto& s = Slots()[slot];
  s.entity = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;  // 0 is the empty handle's generation
  FreeSlots().push_back(slot);
}

Entity::Entity() { _slot = EntityTable::Register(this, _generation); }

Entity::~Entity() { Retire(); }

void Entity::Retire() {
  if (_slot == kDead) return;
  EntityTable::Release(_slot);
  _slot = kDead;
}

}  // namespace tf
