#include "engine/physics/spatial_grid.h"

namespace tf {

uint32_t SpatialGrid::NewEntry(uint32_t id, uint32_t next) {
  if (_free != kNone) {
    const uint32_t e = _free;
    _free = _entries[e].next;
    _entries[e] = {id, next};
    return e;
  }
  _entries.push_back({id, next});
  return static_cast<uint32_t>(_entries.size() - 1);
}

void SpatialGrid::Insert(uint32_t id, const CellRange& r) {
  for (int32_t z = r.lo.z; z <= r.hi.z; ++z) {
    for (int32_t y = r.lo.y; y <= r.hi.y; ++y) {
      for (int32_t x = r.lo.x; x <= r.hi.x; ++x) {
        bool inserted = false;
        uint32_t& head = _cells.Insert(Key({x, y, z}), kNone, inserted);
        const uint32_t e = NewEntry(id, head);
        // NewEntry may not touch the map, so `head` is still the cell's slot.
        head = e;
      }
    }
  }
}

void SpatialGrid::Remove(uint32_t id, const CellRange& r) {
  for (int32_t z = r.lo.z; z <= r.hi.z; ++z) {
    for (int32_t y = r.lo.y; y <= r.hi.y; ++y) {
      for (int32_t x = r.lo.x; x <= r.hi.x; ++x) {
        const uint64_t key = Key({x, y, z});
        uint32_t* head = _cells.Find(key);
        if (!head) continue;
        for (uint32_t* link = head; *link != kNone; link = &_entries[*link].next) {
          const uint32_t e = *link;
          if (_entries[e].id != id) continue;
          *link = _entries[e].next;
          _entries[e].next = _free;
          _free = e;
          break;
        }
        if (*head == kNone) _cells.Erase(key);  // empty cells leave the table
      }
    }
  }
}

}  // namespace tf
