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

SpatialGrid::Item* SpatialGrid::FindItem(uint32_t head, uint32_t id) {
  for (uint32_t b = head; b != kNone; b = _blocks[b].next) {
    Block& block = _blocks[b];
    for (uint32_t i = 0; i < block.count; ++i) {
      if (block.items[i].id == id) return &block.items[i];
    }
  }
  return nullptr;
}

void SpatialGrid::Insert(uint32_t id, const CellRange& range, const Aabb& bounds) {
  ForEachCell(range, [&](uint64_t key) {
    bool inserted = false;
    uint32_t& head = _cells.Insert(key, kNone, inserted);
    if (head == kNone || _blocks[head].count == kPerBlock) {
      const uint32_t b = NewBlock(head);  // touches the block pool only, so `head` stays valid
      head = b;
    }
    Block& block = _blocks[head];
    block.items[block.count++] = {id, bounds};
  });
}

void SpatialGrid::Remove(uint32_t id, const CellRange& range) {
  ForEachCell(range, [&](uint64_t key) {
    uint32_t* head = _cells.Find(key);
    if (!head) return;
    Item* item = FindItem(*head, id);
    if (!item) return;
    // Fill the hole with the last entry of the first block, the only partly full one.
    Block& first = _blocks[*head];
    *item = first.items[--first.count];
    if (first.count > 0) return;
    const uint32_t emptied = *head;
    *head = first.next;
    _blocks[emptied].next = _freeBlock;
    _freeBlock = emptied;
    if (*head == kNone) _cells.Erase(key);  // empty cells leave the table
  });
}

void SpatialGrid::UpdateBounds(uint32_t id, const CellRange& range, const Aabb& bounds) {
  ForEachCell(range, [&](uint64_t key) {
    uint32_t* head = _cells.Find(key);
    if (Item* item = head ? FindItem(*head, id) : nullptr) item->bounds = bounds;
  });
}

}  // namespace tf
