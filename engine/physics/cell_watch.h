#pragma once
// Resting components waiting for a change in a few grid cells. A component that looks along a
// short ray every frame and found nothing rests (leaves the world's Update list) with a watch
// on the cells of that ray; anything added, removed, moved, switched or reshaped in one of them
// wakes it. The lists are per cell, so a change wakes only the components that look through
// that cell, however large the level.
#include <cstdint>
#include <vector>

#include "engine/physics/flat_map.h"
#include "engine/physics/spatial_grid.h"

namespace tf {

class Component;
class World;
class CellWatchers;

// One component's watch, kept in the component; it leaves the lists when it goes.
class CellWatch {
 public:
  static constexpr int kMaxCells = 4;

  CellWatch() = default;
  ~CellWatch();
  CellWatch(const CellWatch&) = delete;
  CellWatch& operator=(const CellWatch&) = delete;

  bool Watching() const { return _count > 0; }

 private:
  friend class CellWatchers;
  struct Link {
    Link* prev = nullptr;
    Link* next = nullptr;
    CellWatch* owner = nullptr;
    uint32_t list = 0;
  };
  CellWatchers* _watchers = nullptr;
  Component* _sleeper = nullptr;
  Link _links[kMaxCells];
  int _count = 0;
};

class CellWatchers {
 public:
  explicit CellWatchers(World& world) : _world(world) {}
  ~CellWatchers();
  CellWatchers(const CellWatchers&) = delete;
  CellWatchers& operator=(const CellWatchers&) = delete;

  // Rests `sleeper` until something changes in one of the range's cells (at most kMaxCells of
  // them; false and no rest for a larger range). A watch held before is given up first.
  bool RestUntilChanged(Component& sleeper, const CellRange& cells, CellWatch& watch);
  void Leave(CellWatch& watch);
  // Wakes every watch on one of the range's cells.
  void CellsChanged(const CellRange& cells);
  // Wakes every watch (a change that concerns every ray).
  void WakeAll();

 private:
  uint32_t ListOf(uint64_t cellKey);
  void Wake(CellWatch& watch);
  void Unlink(CellWatch::Link& link);

  World& _world;
  FlatMap _listOfCell;                 // cell key -> list
  std::vector<CellWatch::Link*> _heads;  // list -> first link; null while free
  std::vector<uint64_t> _cellOfList;   // list -> its cell key
  std::vector<uint32_t> _freeLists;
};

}  // namespace tf
