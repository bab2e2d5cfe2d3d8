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

uint32_t SpatialGrid::CellSlot(uint64_t key) {
  bool inserted = false;
  uint32_t& slot = _cells.Insert(key, kNone, inserted);
  if (!inserted) return slot;
  if (_freeSlot != kNone) {
    slot = _freeSlot;
    _freeSlot = _heads[slot];
    _heads[slot] = kNone;
  } else {
    slot = static_cast<uint32_t>(_heads.size());
    _heads.push_back(kNone);
  }
  return slot;
}

GridEntry SpatialGrid::MakeEntry(uint32_t id, const OrientedBox& box, int layer) {
  GridEntry e;
  e.center = box.center;
  e.id = id;
  e.reach = box.Reach();  // an unturned box's half size, to the bit
  e.meta = (uint32_t(layer) & GridEntry::kLayerBits) | (box.Unturned() ? GridEntry::kUnturned : 0u);
  return e;
}

void SpatialGrid::Insert(uint32_t id, const CellRange& range, const OrientedBox& box, int layer) {
  const GridEntry entry = MakeEntry(id, box, layer);
  ForEachCell(range, [&](uint64_t key) {
    const uint32_t slot = CellSlot(key);
    uint32_t head = _heads[slot];
    if (head == kNone || _blocks[head].count == kPerBlock) head = _heads[slot] = NewBlock(head);
    Block& block = _blocks[head];
    bool inserted = false;
    _entries.Insert(EntryKey(slot, id), Position(head, block.count), inserted);
    block.items[block.count++] = entry;
  });
}

void SpatialGrid::RemoveFromCell(uint64_t key, uint32_t id) {
  const uint32_t* found = _cells.Find(key);
  if (!found) return;
  const uint32_t slot = *found;
  const uint32_t* where = _entries.Find(EntryKey(slot, id));
  if (!where) return;
  const uint32_t hole = *where;
  _entries.Erase(EntryKey(slot, id));
  // Fill the hole with the last entry of the first block, the only partly full one.
  const uint32_t head = _heads[slot];
  Block& first = _blocks[head];
  const uint32_t last = Position(head, first.count - 1);
  if (last != hole) {
    At(hole) = first.items[first.count - 1];
    *_entries.Find(EntryKey(slot, At(hole).id)) = hole;
  }
  if (--first.count > 0) return;
  _heads[slot] = first.next;
  first.next = _freeBlock;
  _freeBlock = head;
  if (_heads[slot] != kNone) return;
  _cells.Erase(key);  // empty cells leave the table
  _heads[slot] = _freeSlot;
  _freeSlot = slot;
}

void SpatialGrid::Remove(uint32_t id, const CellRange& range) {
  ForEachCell(range, [&](uint64_t key) { RemoveFromCell(key, id); });
}

void SpatialGrid::Update(uint32_t id, const CellRange& range, const OrientedBox& box, int layer) {
  const GridEntry entry = MakeEntry(id, box, layer);
  ForEachCell(range, [&](uint64_t key) {
    const uint32_t* slot = _cells.Find(key);
    const uint32_t* where = slot ? _entries.Find(EntryKey(*slot, id)) : nullptr;
    if (where) At(*where) = entry;
  });
}

}  // namespace tf
