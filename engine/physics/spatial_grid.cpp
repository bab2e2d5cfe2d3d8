/*
 * Stores a copy of a collider's bounds in each cell of its range, in chains of pooled blocks.
 * Insert creates cells and blocks on demand, and RemoveFromCell returns emptied ones to free
 * lists. Remove and Update visit only the range they are given, so it must be the one the collider
 * was inserted with.
 */
#include "engine/physics/spatial_grid.h"

namespace tf {

uint32_t SpatialGrid::NewBlock(uint32_t next) {
  uint32_t b = _freeBlock;
  if (b != kNone) {
    _freeBlock = _blocks[b].next;
  } else {
    b = static_cast<uint32_t>(_blocks.size());
    _blocks.emplace_back();
  }
  _blocks[b].count = 0;
  _blocks[b].next = next;
  return b;
}

SpatialGrid::CellRef& SpatialGrid::CellOfKey(uint64_t key) {
  bool inserted = false;
  CellRef& cell = _cells.Insert(key, CellRef{}, inserted);
  if (!inserted) return cell;
  if (_freeSlot != kNone) {
    cell.slot = _freeSlot;
    _freeSlot = _nextFreeSlot[cell.slot];
  } else {
    cell.slot = static_cast<uint32_t>(_nextFreeSlot.size());
    _nextFreeSlot.push_back(kNone);
  }
  return cell;
}

GridEntry SpatialGrid::MakeEntry(uint32_t id, const OrientedBox& box, int layer) {
  GridEntry e;
  e.center = box.center;
  e.id = id;
  e.reach = box.Reach();  // an unturned box's half size, to the bit
  // Only the low five bits of the layer are kept: layer 3 with an unturned box is stored as 0x23.
  e.meta = (uint32_t(layer) & GridEntry::kLayerBits) | (box.Unturned() ? GridEntry::kUnturned : 0u);
  return e;
}

void SpatialGrid::Insert(uint32_t id, const CellRange& range, const OrientedBox& box, int layer) {
  const GridEntry entry = MakeEntry(id, box, layer);
  ForEachCell(range, [&](uint64_t key) {
    CellRef& cell = CellOfKey(key);
    // A full head gets a new block in front of it, so a cell's tenth entry opens a second block
    // and those behind stay full.
    if (cell.head == kNone || _blocks[cell.head].count == kPerBlock) cell.head = NewBlock(cell.head);
    const uint32_t head = cell.head;
    // Taken only after NewBlock, which may grow the pool and move its blocks.
    Block& block = _blocks[head];
    bool inserted = false;
    _entries.Insert(EntryKey(cell.slot, id), Position(head, block.count), inserted);
    block.items[block.count++] = entry;
  });
}

void SpatialGrid::RemoveFromCell(uint64_t key, uint32_t id) {
  CellRef* cell = _cells.Find(key);
  if (!cell) return;
  const uint32_t slot = cell->slot;
  const uint32_t* where = _entries.Find(EntryKey(slot, id));
  if (!where) return;
  const uint32_t hole = *where;
  _entries.Erase(EntryKey(slot, id));
  // Fill the hole with the last entry of the first block, the only partly full one.
  const uint32_t head = cell->head;
  Block& first = _blocks[head];
  const uint32_t last = Position(head, first.count - 1);
  if (last != hole) {
    // The moved entry's record must follow it, or later lookups of that id would reach the vacated
    // place.
    At(hole) = first.items[first.count - 1];
    *_entries.Find(EntryKey(slot, At(hole).id)) = hole;
  }
  if (--first.count > 0) return;
  cell->head = first.next;
  first.next = _freeBlock;
  _freeBlock = head;
  if (cell->head != kNone) return;
  _cells.Erase(key);  // empty cells leave the table
  // The slot was copied earlier because the cell's record is gone by now.
  _nextFreeSlot[slot] = _freeSlot;
  _freeSlot = slot;
}

void SpatialGrid::Remove(uint32_t id, const CellRange& range) {
  ForEachCell(range, [&](uint64_t key) { RemoveFromCell(key, id); });
}

void SpatialGrid::Update(uint32_t id, const CellRange& range, const OrientedBox& box, int layer) {
  const GridEntry entry = MakeEntry(id, box, layer);
  ForEachCell(range, [&](uint64_t key) {
    const CellRef* cell = _cells.Find(key);
    const uint32_t* where = cell ? _entries.Find(EntryKey(cell->slot, id)) : nullptr;
    if (where) At(*where) = entry;
  });
}

}  // namespace tf
