#pragma once
// A uniform grid over world space, hashed so that only occupied cells cost memory. Each
// collider is listed in every cell its bounds touch; a query visits the cells it covers, so
// its cost follows the colliders near it, not the level's size.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/flat_map.h"
#include "engine/physics/oriented_box.h"

namespace tf {

struct Cell {
  int32_t x = 0, y = 0, z = 0;
};

// An inclusive range of cells.
struct CellRange {
  Cell lo, hi;
  int64_t Count() const {
    return int64_t(hi.x - lo.x + 1) * int64_t(hi.y - lo.y + 1) * int64_t(hi.z - lo.z + 1);
  }
  bool operator==(const CellRange& o) const {
    return lo.x == o.lo.x && lo.y == o.lo.y && lo.z == o.lo.z && hi.x == o.hi.x && hi.y == o.hi.y && hi.z == o.hi.z;
  }
};

class SpatialGrid {
 public:
  // Cell coordinates are clamped to this range; a collider far away shares the edge cells.
  static constexpr int32_t kLimit = (1 << 20) - 1;

  explicit SpatialGrid(float cellSize) : _cellSize(cellSize) {}
  float CellSize() const { return _cellSize; }

  Cell CellOf(const Vec3& p) const { return {Coord(p.x), Coord(p.y), Coord(p.z)}; }
  CellRange RangeOf(const Aabb& box) const { return {CellOf(box.min), CellOf(box.max)}; }
  // World position of a cell's lower corner (cells have their lower faces at odd multiples of
  // half a cell, so that tiles centred on whole units rarely straddle two cells).
  float CellStart(int32_t c) const { return (float(c) - 0.5f) * _cellSize; }

  void Insert(uint32_t id, const CellRange& range);
  void Remove(uint32_t id, const CellRange& range);

  // Calls visit(id) for every entry of one cell (an id listed there once).
  template <class F>
  void ForEachInCell(const Cell& c, F&& visit) const {
    const uint32_t* head = const_cast<FlatMap&>(_cells).Find(Key(c));
    for (uint32_t e = head ? *head : kNone; e != kNone; e = _entries[e].next) visit(_entries[e].id);
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Entry {
    uint32_t id;
    uint32_t next;
  };
  int32_t Coord(float v) const {
    const float c = std::floor(v / _cellSize + 0.5f);
    if (!(c > -float(kLimit))) return -kLimit;  // also NaN
    if (c > float(kLimit)) return kLimit;
    return static_cast<int32_t>(c);
  }
  static uint64_t Key(const Cell& c) {
    const auto part = [](int32_t v) { return uint64_t(uint32_t(v + kLimit + 1)) & 0x1FFFFFull; };
    return part(c.x) | (part(c.y) << 21) | (part(c.z) << 42);
  }
  uint32_t NewEntry(uint32_t id, uint32_t next);

  float _cellSize;
  FlatMap _cells;               // cell -> first entry
  std::vector<Entry> _entries;  // pooled list nodes
  uint32_t _free = kNone;       // first unused node
};

}  // namespace tf
