#pragma once
// A small open-addressing map from 64-bit keys to 32-bit values. Erasing shifts later
// entries back, so the table never fills with tombstones: a map that stays the same size
// stops allocating once it has grown to that size.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tf {

class FlatMap {
 public:
  static constexpr uint64_t kEmpty = UINT64_MAX;  // reserved; never a key

  // The value for `key`, or null.
  uint32_t* Find(uint64_t key);
  const uint32_t* Find(uint64_t key) const { return const_cast<FlatMap*>(this)->Find(key); }
  // The value for `key`, inserted as `value` when absent. `inserted` says which happened.
  uint32_t& Insert(uint64_t key, uint32_t value, bool& inserted);
  void Erase(uint64_t key);
  size_t Size() const { return _size; }
  void Clear();

 private:
  struct Slot {
    uint64_t key = kEmpty;
    uint32_t value = 0;
  };
  size_t Home(uint64_t key) const;
  size_t FindSlot(uint64_t key) const;  // the key's slot or the empty slot where it would go
  void Grow();

  std::vector<Slot> _slots;
  size_t _size = 0;
};

}  // namespace tf
