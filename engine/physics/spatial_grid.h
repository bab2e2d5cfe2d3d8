#pragma once
// A uniform grid over world space, hashed so that only occupied cells cost memory. Each
// collider is listed, with its bounds, in every cell its bounds touch; a query visits the cells
// it covers and rejects most entries on the bounds kept in the cell, so its cost follows the
// colliders near it, not the level's size.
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
  // World position of a cell's lower face along one axis (cells have their faces at odd
  // multiples of half a cell, so that tiles centred on whole units rarely straddle two cells).
  float CellStart(int32_t c) const { return (float(c) - 0.5f) * _cellSize; }

  void Insert(uint32_t id, const CellRange& range, const Aabb& bounds);
  void Remove(uint32_t id, const CellRange& range);
  // New bounds for an entry that stays in the same cells.
  void UpdateBounds(uint32_t id, const CellRange& range, const Aabb& bounds);

  // Calls visit(id, bounds) for every entry of one cell.
  template <class F>
  void ForEachInCell(const Cell& c, F&& visit) const {
    const uint32_t* slot = _cells.Find(Key(c));
    for (uint32_t b = slot ? _heads[*slot] : kNone; b != kNone; b = _blocks[b].next) {
      const Block& block = _blocks[b];
      for (uint32_t i = 0; i < block.count; ++i) visit(block.items[i].id, block.items[i].bounds);
    }
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  static constexpr uint32_t kPerBlock = 10;  // a cell of a tile floor holds about nine
  struct Item {
    uint32_t id;
    Aabb bounds;
  };
  // A cell's entries live in a chain of small blocks; only the first block is ever partly full.
  struct Block {
    uint32_t count = 0;
    uint32_t next = kNone;
    Item items[kPerBlock];
  };

  int32_t Coord(float v) const {
    const float c = std::floor(v / _cellSize + 0.5f);
    if (!(c > -float(kLimit))) return -kLimit;  // also NaN
    if (c > float(kLimit)) return kLimit;
    return static_cast<int32_t>(c);
  }

 public:
  // The cell's key in the table, also a stable name for it elsewhere.
  static uint64_t Key(const Cell& c) {
    const auto part = [](int32_t v) { return uint64_t(uint32_t(v + kLimit + 1)) & 0x1FFFFFull; };
    return part(c.x) | (part(c.y) << 21) | (part(c.z) << 42);
  }

 private:
  template <class F>
  void ForEachCell(const CellRange& r, F&& f) {
    for (int32_t z = r.lo.z; z <= r.hi.z; ++z) {
      for (int32_t y = r.lo.y; y <= r.hi.y; ++y) {
        for (int32_t x = r.lo.x; x <= r.hi.x; ++x) f(Key({x, y, z}));
      }
    }
  }
  // Where an entry of a cell lives, found in constant time however full the cell is (a pile of
  // bodies at one point puts them all in one cell).
  static uint64_t EntryKey(uint32_t cellSlot, uint32_t id) { return (uint64_t(cellSlot) << 32) | id; }
  static uint32_t Position(uint32_t block, uint32_t index) { return block * kPerBlock + index; }
  Item& At(uint32_t position) { return _blocks[position / kPerBlock].items[position % kPerBlock]; }
  uint32_t NewBlock(uint32_t next);
  uint32_t CellSlot(uint64_t key);
  void RemoveFromCell(uint64_t key, uint32_t id);

  float _cellSize;
  FlatMap _cells;                   // cell -> its slot
  std::vector<uint32_t> _heads;     // cell slot -> its first block; a free slot holds the next free one
  uint32_t _freeSlot = kNone;
  FlatMap _entries;                 // (cell slot, id) -> position of the entry
  std::vector<Block> _blocks;       // pooled
  uint32_t _freeBlock = kNone;
};

}  // namespace tf
