/*
 * Keeps resting components in one doubly linked list per watched cell, and wakes them when such a
 * cell changes. The links live inside each CellWatch, so a watch must stay at one address while
 * linked. RestUntilChanged links a watch and rests its component; CellsChanged and WakeAll empty
 * lists through Wake, which unlinks before it ends the rest.
 */
#include "engine/physics/cell_watch.h"

#include "engine/core/world.h"

namespace tf {

namespace {
template <class F>
void ForEachCellKey(const CellRange& r, F&& f) {
  // Both ends are included: lo equal to hi visits one cell.
  for (int32_t z = r.lo.z; z <= r.hi.z; ++z) {
    for (int32_t y = r.lo.y; y <= r.hi.y; ++y) {
      for (int32_t x = r.lo.x; x <= r.hi.x; ++x) f(SpatialGrid::Key({x, y, z}));
    }
  }
}
}  // namespace

CellWatch::~CellWatch() {
  if (_watchers) _watchers->Leave(*this);
}

CellWatchers::~CellWatchers() {
  for (CellWatch::Link* head : _heads) {
    for (CellWatch::Link* link = head; link; link = link->next) {
      CellWatch& watch = *link->owner;
      if (!watch._watchers) continue;  // met in an earlier list
      // Clearing this marks the watch as done, since it can sit in several lists, and keeps its
      // destructor from calling back into this object. The links stay untouched so that the walk
      // can go on.
      watch._watchers = nullptr;
      watch._count = 0;
      if (watch._sleeper) _world.EndRest(*watch._sleeper);
    }
  }
}

bool CellWatchers::RestUntilChanged(Component& sleeper, const CellRange& cells, CellWatch& watch) {
  if (watch._watchers) watch._watchers->Leave(watch);
  // Checked before linking, because _links has room for kMaxCells entries only.
  if (cells.Count() > CellWatch::kMaxCells) return false;
  watch._watchers = this;
  watch._sleeper = &sleeper;
  ForEachCellKey(cells, [&](uint64_t key) {
    CellWatch::Link& link = watch._links[watch._count++];
    link.owner = &watch;
    link.list = ListOf(key);
    link.prev = nullptr;
    link.next = _heads[link.list];
    if (link.next) link.next->prev = &link;
    _heads[link.list] = &link;
  });
  _world.RestUntilWoken(sleeper);
  return true;
}

void CellWatchers::Leave(CellWatch& watch) {
  if (watch._watchers != this) return;
  for (int i = 0; i < watch._count; ++i) Unlink(watch._links[i]);
  watch._count = 0;
  watch._watchers = nullptr;
}

void CellWatchers::CellsChanged(const CellRange& cells) {
  if (_listOfCell.Size() == 0) return;
  ForEachCellKey(cells, [&](uint64_t key) {
    // The list number is copied before waking: the last Unlink erases this map entry, and the
    // erase may shift another into its place.
    const uint32_t* list = _listOfCell.Find(key);
    if (!list) return;
    // Each wake takes its links out of every list, this one's first link included.
    const uint32_t l = *list;
    while (CellWatch::Link* head = _heads[l]) Wake(*head->owner);
  });
}

void CellWatchers::WakeAll() {
  for (size_t l = 0; l < _heads.size(); ++l) {
    while (CellWatch::Link* head = _heads[l]) Wake(*head->owner);
  }
}

uint32_t CellWatchers::ListOf(uint64_t cellKey) {
  bool inserted = false;
  // The 0 is a placeholder, replaced through the reference below when the key is new.
  uint32_t& list = _listOfCell.Insert(cellKey, 0, inserted);
  if (!inserted) return list;
  if (!_freeLists.empty()) {
    list = _freeLists.back();
    _freeLists.pop_back();
    _cellOfList[list] = cellKey;
  } else {
    // A new list is made only when none is free, so _heads grows to the peak number of cells
    // watched at once.
    list = static_cast<uint32_t>(_heads.size());
    _heads.push_back(nullptr);
    _cellOfList.push_back(cellKey);
    // Every list may come free at once: room for that now, so that play never grows it.
    if (_freeLists.capacity() < _heads.capacity()) _freeLists.reserve(_heads.capacity());
  }
  return list;
}

void CellWatchers::Wake(CellWatch& watch) {
  Component* sleeper = watch._sleeper;
  // Leaving first takes the watch's links off the heads, which is what ends the callers' loops.
  Leave(watch);
  if (sleeper) _world.EndRest(*sleeper);
}

void CellWatchers::Unlink(CellWatch::Link& link) {
  if (link.prev) {
    link.prev->next = link.next;
  } else {
    _heads[link.list] = link.next;
  }
  if (link.next) link.next->prev = link.prev;
  link.prev = link.next = nullptr;
  if (_heads[link.list]) return;
  // An empty list goes back for the next cell that is watched.
  _listOfCell.Erase(_cellOfList[link.list]);
  _freeLists.push_back(link.list);
}

}  // namespace tf
