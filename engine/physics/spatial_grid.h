#pragma once
// A uniform grid over world space, hashed so that only occupied cells cost memory. Each
// collider is listed, with its bounds and layer, in every cell its bounds touch; a query visits
// the cells it covers and rejects most entries on what the cell keeps, so its cost follows the
// colliders near it, not the level's size. An unturned box's entry is the box itself, so a ray
// answers it exactly without looking at the collider.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/flat_map.h"
#include "engine/physics/oriented_box.h"

namespace tf {

struct Cell {
  int32_t x = 0, y = 0, z = 0;
};

// What a cell keeps of a collider: 32 bytes, two to a cache line.
struct GridEntry {
  static constexpr uint32_t kLayerBits = 0x1Fu;
  static constexpr uint32_t kUnturned = 0x20u;  // the box's axes are the world's: `reach` is its half size

  Vec3 center{0.f};  // of the box and of its bounds
  uint32_t id = 0;
  Vec3 reach{0.f};  // half the size of the bounds
  uint32_t meta = 0;  // the object's layer, and kUnturned

  int Layer() const { return int(meta & kLayerBits); }
  bool Unturned() const { return (meta & kUnturned) != 0; }
  // The same bounds as the box's, to the bit.
  Aabb Bounds() const { return {center - reach, center + reach}; }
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

  explicit SpatialGrid(float cellSize)
      : _cellSize(cellSize), _inverse(ExactInverse(cellSize)) {}
  float CellSize() const { return _cellSize; }

  // Always inlined: a ray asks for a few cells, and a call costs more than the answer.
  [[gnu::always_inline]] Cell CellOf(const Vec3& p) const { return {Coord(p.x), Coord(p.y), Coord(p.z)}; }
  // The cell along one axis holding coordinate v: floor(v / size + 1/2), clamped to the limit.
  [[gnu::always_inline]] int32_t Coord(float v) const {
    const float c = (_inverse != 0.f ? v * _inverse : v / _cellSize) + 0.5f;
    if (!(c > -float(kLimit))) return -kLimit;  // also NaN
    if (c >= float(kLimit)) return kLimit;
    const int32_t i = static_cast<int32_t>(c);  // towards zero
    return float(i) > c ? i - 1 : i;
  }
  CellRange RangeOf(const Aabb& box) const { return {CellOf(box.min), CellOf(box.max)}; }
  // World position of a cell's lower face along one axis (cells have their faces at odd
  // multiples of half a cell, so that tiles centred on whole units rarely straddle two cells).
  float CellStart(int32_t c) const { return (float(c) - 0.5f) * _cellSize; }

  // `box` is the collider's (finite) box and `layer` its object's layer.
  void Insert(uint32_t id, const CellRange& range, const OrientedBox& box, int layer);
  void Remove(uint32_t id, const CellRange& range);
  // A new box or layer for an entry that stays in the same cells.
  void Update(uint32_t id, const CellRange& range, const OrientedBox& box, int layer);

  // Calls visit(entry) for every entry of one cell, in a fixed order.
  template <class F>
  void ForEachEntryInCell(const Cell& c, F&& visit) const {
    const CellRef* cell = _cells.Find(Key(c));
    for (uint32_t b = cell ? cell->head : kNone; b != kNone; b = _blocks[b].next) {
      const Block& block = _blocks[b];
      for (uint32_t i = 0; i < block.count; ++i) visit(block.items[i]);
    }
  }
  // Calls visit(id, bounds) for every entry of one cell.
  template <class F>
  void ForEachInCell(const Cell& c, F&& visit) const {
    ForEachEntryInCell(c, [&](const GridEntry& e) { visit(e.id, e.Bounds()); });
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  static constexpr uint32_t kPerBlock = 9;  // a cell of a tile floor holds up to nine
  // A cell's entries live in a chain of small blocks; only the first block is ever partly full.
  // One block is five cache lines: its count and link, then the entries two to a line.
  struct alignas(64) Block {
    uint32_t count = 0;
    uint32_t next = kNone;
    alignas(32) GridEntry items[kPerBlock];
  };
  static GridEntry MakeEntry(uint32_t id, const OrientedBox& box, int layer);
  // An occupied cell: a slot that names it while it exists, and its first block.
  struct CellRef {
    uint32_t slot = kNone;
    uint32_t head = kNone;
  };
  CellRef& CellOfKey(uint64_t key);  // added when absent

  // 1 / size where the product equals the quotient to the bit (a power of two), else 0.
  static float ExactInverse(float size) {
    int exponent = 0;
    return std::frexp(size, &exponent) == 0.5f ? 1.f / size : 0.f;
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
  GridEntry& At(uint32_t position) { return _blocks[position / kPerBlock].items[position % kPerBlock]; }
  uint32_t NewBlock(uint32_t next);
  void RemoveFromCell(uint64_t key, uint32_t id);

  float _cellSize;
  float _inverse;
  BasicFlatMap<CellRef> _cells;        // cell -> its slot and first block, read in one go
  std::vector<uint32_t> _nextFreeSlot;  // a free cell slot -> the next free one
  uint32_t _freeSlot = kNone;
  FlatMap _entries;                 // (cell slot, id) -> position of the entry
  std::vector<Block> _blocks;       // pooled
  uint32_t _freeBlock = kNone;
};

}  // namespace tf
