#pragma once
// The world's physics: every enabled collider of an active object, indexed in a uniform grid;
// raycasts against layer masks; trigger contacts computed once per frame; falling rigid bodies.
// The index follows transforms lazily: objects that moved are re-indexed before any query
// and before the contact pass, so nothing costs more in a larger level.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/slot_pool.h"
#include "engine/core/world.h"
#include "engine/physics/cell_watch.h"
#include "engine/physics/flat_map.h"
#include "engine/physics/oriented_box.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/spatial_grid.h"

namespace tf {

class Collider;
class Rigidbody;

// A caller's memory of its last ray: a ray cast again with the same arguments, through cells
// in which nothing was added, removed, moved or reshaped since, gets the same answer without
// a walk. Tiles that look up every frame keep one per ray. Holds no state the world relies on.
struct RayMemo {
  static constexpr int kMaxCells = 4;  // longer rays are not remembered
  Vec3 origin{0.f}, direction{0.f};
  float maxDistance = 0.f;
  uint32_t mask = 0;
  uint64_t stamp = 0;  // the change counter when the answer was found; 0: nothing remembered
  uint64_t layoutStamp = 0;
  uint32_t cells[kMaxCells] = {};  // change slots of the cells the walk visited
  int cellCount = 0;
  bool hit = false;
  RaycastHit answer;
};

class PhysicsWorld : public WorldModule {
 public:
  static constexpr float kGravity = 9.81f;
  static constexpr float kDefaultKillHeight = -20.f;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr float kCellSize = 2.f;
  // Colliders touching more cells than this are kept in a short list that every query tests.
  static constexpr int64_t kMaxCellsPerCollider = 64;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The nearest hit along the ray among enabled colliders of active objects on the mask's
  // layers, within maxDistance (kInfinity: no limit). Trigger volumes are hit; a collider the
  // ray starts inside is not. `out` is overwritten, and cleared when nothing is hit.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask, RaycastHit& out);
  // The same, reusing the memo's answer while it still holds (and remembering the new one).
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask, RaycastHit& out,
               RayMemo& memo);

  // Rests `sleeper` (leaves it out of the world's Update list) until the answer of that ray
  // may have changed: something changed in a cell the ray passes, a collider too large for the
  // grid changed, or the sleeper's object moved. For a component that found nothing along its
  // ray and would find nothing again. False, and no rest, for a ray too long to watch.
  bool RestUntilRayMayChange(Component& sleeper, const Vec3& origin, const Vec3& direction, float maxDistance,
                             CellWatch& watch);

  // The world's update loop has moved colliders taken in before it passes a resting component.
  bool ChangesPending() const override { return !_pendingSync.empty(); }
  void TakeInChanges() override { SyncTransforms(); }

  // Bodies falling below this height have their object destroyed.
  void SetKillHeight(float y) { _killHeight = y; }
  float KillHeight() const { return _killHeight; }

  // Brings the index up to date with every transform change so far (queries do it themselves).
  void SyncTransforms();

  // Contacts phase: rigid bodies fall, then trigger contacts are found and reported.
  void OnPhase(FramePhase phase) override;

  // Called by colliders and rigid bodies as they are enabled, disabled or reshaped.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void MarkChanged(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);

 private:
  static constexpr uint32_t kNone = UINT32_MAX;

  // What a ray reads of a collider it hit (the collider and whether it is indexed) comes first,
  // in one cache line with most of the box that a turned box's test reads.
  struct alignas(64) Proxy {
    Collider* collider = nullptr;  // null while the slot is free
    uint32_t queryStamp = 0;       // last query that tested it, to test each collider once
    uint32_t generation = 1;       // bumped on every removal, so stale references fail
    bool indexed = false;          // listed in the grid (a non-finite box is not)
    bool oversize = false;         // listed in _oversize instead of the grid
    bool inTriggers = false;       // a trigger, listed in _triggerGrid as well
    bool pendingSync = false;      // its box must be recomputed
    bool contactDirty = false;     // its contacts must be re-examined
    uint32_t dirtyPass = 0;        // last contact pass that re-examined it
    OrientedBox box;
    Aabb bounds;
    CellRange cells;
  };
  enum class ContactKind : uint8_t { Exit, Enter, Stay };
  struct ContactPair {
    uint32_t a, b;  // proxy slots, a < b
    uint32_t genA, genB;
    uint32_t seenPass = 0;  // last pass that found the two overlapping
    bool fresh = true;      // not yet reported as entered
  };
  struct ContactEvent {
    uint32_t a, genA, b, genB;
    ContactKind kind;
  };

  // Index upkeep.
  void Reindex(uint32_t id);
  void Unindex(Proxy& p, uint32_t id);
  void NoteMoved(Object& o);
  void QueueSync(uint32_t id);

  // Change stamps per cell (hashed into a fixed table; a shared slot only costs a walk).
  static constexpr uint32_t kChangeSlots = 1u << 14;
  static uint32_t ChangeSlot(const Cell& c) {
    return uint32_t((SpatialGrid::Key(c) * 0x9E3779B97F4A7C15ull) >> (64 - 14));
  }
  void NoteCellsChanged(const CellRange& r);
  void NoteLayoutChanged() { _layoutStamp = ++_changeCounter; }
  // The oversize list is tested by every ray: its changes wake every resting watcher.
  void NoteOversizeChanged() {
    NoteLayoutChanged();
    _watchers.WakeAll();
  }
  bool MemoHolds(const RayMemo& memo, const Vec3& origin, const Vec3& direction, float maxDistance,
                 uint32_t mask) const;

  // Queries.
  bool CastRay(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask, RaycastHit& out,
               RayMemo* memo);
  uint32_t NextQueryStamp();
  // The cells the indexed bounds cover, worked out again only when the bounds grew.
  const CellRange& Limits();
  bool Answer(const Vec3& origin, const Vec3& dir, uint32_t bestId, const RayBoxHit& bestHit, RaycastHit& out) const;
  bool Usable(const Proxy& p) const;
  // Every collider whose bounds may meet the box; with triggersOnly, only the trigger volumes.
  template <class F>
  void ForEachNear(const Aabb& box, bool triggersOnly, F&& visit);
  void TestRay(uint32_t id, const Vec3& origin, const Vec3& dir, float maxDistance, uint32_t mask, float& best,
               uint32_t& bestId, RayBoxHit& bestHit);

  // Rigid bodies.
  void StepBodies(float dt);
  void CloseBodyGaps();

  // Contacts.
  void RunContacts();
  void FindOverlaps(uint32_t id);
  bool Interacts(uint32_t a, uint32_t b) const;
  void TouchPair(uint32_t a, uint32_t b);
  void ReviewPairs();
  void RemovePairAt(size_t index);
  void Deliver();
  bool StillValid(uint32_t id, uint32_t generation) const;
  void NotifyObject(Collider& receiver, Collider& other, const ContactEvent& ev);

  World& _world;
  float _killHeight = kDefaultKillHeight;
  SpatialGrid _grid{kCellSize};
  // The triggers once more: a solid box only ever meets triggers, so a pile of solid bodies in
  // one place looks for contacts among the few triggers there, not among the whole pile.
  SpatialGrid _triggerGrid{kCellSize};
  SlotPool<Proxy> _proxies;
  // Proxy slot -> a handle to its collider (empty while free): what a ray hands back for a box
  // it hit, packed eight to a cache line where a proxy takes two, so that the hit reads neither
  // the proxy nor the collider.
  std::vector<Handle<Collider>> _hitHandles;
  std::vector<uint32_t> _oversize;
  std::vector<uint32_t> _pendingSync;
  std::vector<uint32_t> _contactDirty;
  std::vector<uint32_t> _scratchDirty;
  Aabb _bounds;  // grows to cover every indexed box
  bool _hasBounds = false;
  Aabb _limitsBounds{Vec3{kInfinity}, Vec3{-kInfinity}};  // the bounds `_limits` was worked out for
  CellRange _limits;
  uint32_t _queryStamp = 0;
  uint32_t _pass = 0;
  uint64_t _changeCounter = 1;
  uint64_t _layoutStamp = 1;  // the oversize list or the indexed bounds last changed
  std::vector<uint64_t> _cellChanged = std::vector<uint64_t>(kChangeSlots, 0);
  bool _inContacts = false;
  CellWatchers _watchers{_world};

  std::vector<ContactPair> _pairs;
  FlatMap _pairIndex;  // pair key -> index in _pairs
  std::vector<ContactEvent> _events;

  std::vector<Rigidbody*> _bodies;  // in the order they joined; null where one left
  bool _bodyGaps = false;
};

}  // namespace tf
