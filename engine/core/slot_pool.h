#pragma once
// Slots with generations and a free list: the storage behind every reference that must never
// reach a later occupant of the same place (entity handles, physics proxies, tweens). A
// reference is a (slot, generation) pair; releasing a slot bumps its generation, so the old
// pair reads stale even after the slot is reused.
//
// The item type carries its own `uint32_t generation` (starting at 1), so that a lookup reads it
// beside the item. Storage is a vector by default; a deque keeps items in place while the pool
// grows (for callers that hold an item while others are acquired). Once the pool has grown to
// what a level uses at a time, acquiring and releasing allocate nothing.
#include <cstdint>
#include <vector>

namespace tf {

template <class T, class Storage = std::vector<T>>
class SlotPool {
 public:
  // The most recently released slot, else a new one at the end. A reused item keeps what its
  // previous occupant left (buffers included) and its new generation; the caller sets it up.
  uint32_t Acquire() {
    if (!_free.empty()) {
      const uint32_t slot = _free.back();
      _free.pop_back();
      return slot;
    }
    _items.emplace_back();
    // Room to release every slot, so that a release (in a frame of play) never allocates.
    if (_free.capacity() < _items.size()) _free.reserve(_items.size() * 2);
    return static_cast<uint32_t>(_items.size() - 1);
  }

  // Makes `count` free slots up front, handed out lowest first, so that a world's first uses
  // (the first push of a level) allocate nothing either.
  void Prefill(uint32_t count) {
    const uint32_t first = Size();
    _free.reserve(_free.size() + 2 * count);
    for (uint32_t i = 0; i < count; ++i) _items.emplace_back();
    for (uint32_t i = count; i-- > 0;) _free.push_back(first + i);
  }

  // Ends the occupant of `slot`: references to it read stale from now on; a later Acquire reuses
  // the slot.
  void Release(uint32_t slot) {
    T& item = _items[slot];
    if (++item.generation == 0) item.generation = 1;  // 0 is the generation of an empty reference
    _free.push_back(slot);
  }

  // The item a reference names, or null when the slot was released since (or never existed).
  T* Find(uint32_t slot, uint32_t generation) {
    if (slot >= _items.size()) return nullptr;
    T& item = _items[slot];
    return item.generation == generation ? &item : nullptr;
  }
  const T* Find(uint32_t slot, uint32_t generation) const {
    return const_cast<SlotPool*>(this)->Find(slot, generation);
  }

  T& operator[](uint32_t slot) { return _items[slot]; }
  const T& operator[](uint32_t slot) const { return _items[slot]; }
  // Every slot ever made, free ones included.
  uint32_t Size() const { return static_cast<uint32_t>(_items.size()); }
  auto begin() { return _items.begin(); }
  auto end() { return _items.end(); }
  auto begin() const { return _items.begin(); }
  auto end() const { return _items.end(); }

 private:
  Storage _items;
  std::vector<uint32_t> _free;
};

}  // namespace tf
