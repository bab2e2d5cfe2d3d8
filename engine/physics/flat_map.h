#pragma once
// A small open-addressing map from 64-bit keys to small values. Erasing shifts later entries
// back, so the table never fills with tombstones: a map that stays the same size stops
// allocating once it has grown to that size.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tf {

template <class V>
class BasicFlatMap {
 public:
  static constexpr uint64_t kEmpty = UINT64_MAX;  // reserved; never a key

  // The value for `key`, or null.
  V* Find(uint64_t key) {
    if (_slots.empty()) return nullptr;
    Slot& s = _slots[FindSlot(key)];
    return s.key == key ? &s.value : nullptr;
  }
  const V* Find(uint64_t key) const { return const_cast<BasicFlatMap*>(this)->Find(key); }
  // The value for `key`, inserted as `value` when absent. `inserted` says which happened.
  V& Insert(uint64_t key, const V& value, bool& inserted) {
    if ((_size + 1) * 2 > _slots.size()) Grow();
    Slot& s = _slots[FindSlot(key)];
    inserted = s.key != key;
    if (inserted) {
      s.key = key;
      s.value = value;
      ++_size;
    }
    return s.value;
  }
  void Erase(uint64_t key);
  size_t Size() const { return _size; }
  void Clear() {
    for (Slot& s : _slots) s = Slot{};
    _size = 0;
  }

 private:
  struct Slot {
    uint64_t key = kEmpty;
    V value{};
  };
  size_t Home(uint64_t key) const {
    // Mixes every bit of the key into the low ones (a cell key keeps z in its top bits; a
    // product alone leaves them out of a small table's index, and cells of one column would
    // share one long chain).
    uint64_t h = key;
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    return static_cast<size_t>(h) & (_slots.size() - 1);
  }
  // The key's slot or the empty slot where it would go.
  size_t FindSlot(uint64_t key) const {
    const size_t mask = _slots.size() - 1;
    size_t i = Home(key);
    while (_slots[i].key != kEmpty && _slots[i].key != key) i = (i + 1) & mask;
    return i;
  }
  void Grow();

  std::vector<Slot> _slots;
  size_t _size = 0;
};

template <class V>
void BasicFlatMap<V>::Erase(uint64_t key) {
  if (_slots.empty()) return;
  const size_t mask = _slots.size() - 1;
  size_t hole = FindSlot(key);
  if (_slots[hole].key != key) return;
  --_size;
  // Backward shift: move up every later entry of the run whose home lies at or before the hole.
  for (size_t next = (hole + 1) & mask; _slots[next].key != kEmpty; next = (next + 1) & mask) {
    const size_t home = Home(_slots[next].key);
    const bool movable = ((next - home) & mask) >= ((next - hole) & mask);
    if (movable) {
      _slots[hole] = _slots[next];
      hole = next;
    }
  }
  _slots[hole] = Slot{};
}

template <class V>
void BasicFlatMap<V>::Grow() {
  std::vector<Slot> old = std::move(_slots);
  _slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
  for (const Slot& s : old) {
    if (s.key != kEmpty) _slots[FindSlot(s.key)] = s;
  }
}

extern template class BasicFlatMap<uint32_t>;
using FlatMap = BasicFlatMap<uint32_t>;

}  // namespace tf
