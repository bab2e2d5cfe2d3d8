#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"

namespace tf {

namespace {
// A query box wider than this many cells walks the collider list instead of the grid.
constexpr int64_t kMaxCellsPerQuery = 4096;

bool BoundsOverlap(const Aabb& a, const Aabb& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y && a.min.z < b.max.z &&
         b.min.z < a.max.z;
}

// A quick, slightly generous test on the bounds kept in the grid, before the exact one.
bool RayMeetsBounds(const Aabb& b, const Vec3& origin, const Vec3& dir, float maxDistance) {
  float t0 = 0.f;
  float t1 = maxDistance;
  for (int k = 0; k < 3; ++k) {
    const float slack = 1e-4f * (1.f + std::abs(b.min[k]) + std::abs(b.max[k]));
    const float lo = b.min[k] - slack;
    const float hi = b.max[k] + slack;
    if (std::abs(dir[k]) < 1e-12f) {
      if (origin[k] < lo || origin[k] > hi) return false;
      continue;
    }
    float ta = (lo - origin[k]) / dir[k];
    float tb = (hi - origin[k]) / dir[k];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

// Per ray: the misses of an unturned box that need no division, tried on every entry before the
// exact test. Along an axis the ray runs parallel to, it misses when the origin's distance from
// the box's centre exceeds the half size; along an axis it moves on, when its offset in the way
// it moves does (the slab lies behind it). Each is a miss for the exact test too, whatever the
// order of the axes. Four lanes at once: an entry is centre, id, half size, meta (32 bytes), and
// the fourth lanes are cleared before any arithmetic.
class MissFold {
 public:
  using F4 = float __attribute__((vector_size(16)));
  using I4 = int32_t __attribute__((vector_size(16)));

  MissFold(const Vec3& origin, const bool parallel[3], const float dir[3]) {
    _origin = F4{origin.x, origin.y, origin.z, 0.f};
    for (int k = 0; k < 3; ++k) {
      _sign[k] = !parallel[k] && dir[k] < 0.f ? -1.f : 1.f;
      _keep[k] = parallel[k] ? 0x7FFFFFFF : -1;  // parallel: drop the sign bit, the distance
    }
  }
  bool Misses(const GridEntry& e) const {
    static_assert(sizeof(GridEntry) == 32, "an entry is two lanes of four");
    const I4 xyz = {-1, -1, -1, 0};
    I4 center, reach;
    const char* bytes = reinterpret_cast<const char*>(&e);
    std::memcpy(&center, bytes, 16);
    std::memcpy(&reach, bytes + 16, 16);
    const F4 rel = _origin - (F4)(center & xyz);
    const F4 folded = (F4)((I4)(rel * _sign) & _keep);
    const I4 out = folded > (F4)(reach & xyz);
#if defined(__SSE__)
    return _mm_movemask_ps((__m128)out) != 0;  // the fourth lane is never set
#else
    return (out[0] | out[1] | out[2]) != 0;
#endif
  }

 private:
  F4 _origin;
  F4 _sign = {1.f, 1.f, 1.f, 1.f};
  I4 _keep = {-1, -1, -1, 0};
};

uint64_t PairKey(uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; }

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : _world(world) {
  world.Subscribe(FramePhase::Contacts, *this);
  world.SetRestWaker(this);
  // The work lists of one frame: room for what a busy frame moves, so play does not grow them.
  constexpr size_t kFrameWork = 1024;
  _pendingSync.reserve(kFrameWork);
  _contactDirty.reserve(kFrameWork);
  _scratchDirty.reserve(kFrameWork);
  _pairs.reserve(kFrameWork);
  _events.reserve(kFrameWork);
}

PhysicsWorld::~PhysicsWorld() {
  _world.SetRestWaker(nullptr);
  for (Proxy& p : _proxies) {
    if (!p.collider) continue;
    p.collider->_physics = nullptr;
    p.collider->_proxy = kNone;
  }
  for (Rigidbody* b : _bodies) {
    if (b) b->_physics = nullptr;
  }
}

// ---- registration ----

void PhysicsWorld::AddCollider(Collider& c) {
  if (c._physics) return;
  const uint32_t id = _proxies.Acquire();
  if (id >= _hitHandles.size()) _hitHandles.resize(_proxies.Size());
  _hitHandles[id] = Handle<Collider>(&c);
  Proxy& p = _proxies[id];
  p.collider = &c;
  p.indexed = p.oversize = p.pendingSync = p.contactDirty = false;
  c._physics = this;
  c._proxy = id;
  QueueSync(id);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (c._physics != this) return;
  const uint32_t id = c._proxy;
  Proxy& p = _proxies[id];
  Unindex(p, id);
  // Pairs that name this slot are now stale: they end without an exit event.
  p.collider = nullptr;
  _hitHandles[id] = nullptr;
  p.pendingSync = p.contactDirty = false;
  _proxies.Release(id);
  c._physics = nullptr;
  c._proxy = kNone;
}

void PhysicsWorld::MarkChanged(Collider& c) {
  if (c._physics == this) QueueSync(c._proxy);
}

void PhysicsWorld::AddBody(Rigidbody& b) {
  if (b._physics) return;
  b._physics = this;
  b._bodyIndex = static_cast<uint32_t>(_bodies.size());
  _bodies.push_back(&b);
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  if (b._physics != this) return;
  b._physics = nullptr;
  // The gap closes before the next step, so that a whole pile leaving at once costs one pass.
  _bodies[b._bodyIndex] = nullptr;
  _bodyGaps = true;
}

void PhysicsWorld::CloseBodyGaps() {
  if (!_bodyGaps) return;
  _bodyGaps = false;
  size_t kept = 0;
  for (Rigidbody* b : _bodies) {
    if (!b) continue;
    b->_bodyIndex = static_cast<uint32_t>(kept);
    _bodies[kept++] = b;
  }
  _bodies.resize(kept);
}

// ---- index upkeep ----

void PhysicsWorld::QueueSync(uint32_t id) {
  Proxy& p = _proxies[id];
  if (p.pendingSync) return;
  p.pendingSync = true;
  _pendingSync.push_back(id);
}

void PhysicsWorld::NoteMoved(Object& o) {
  for (const auto& comp : o.Components()) {
    auto* c = dynamic_cast<Collider*>(comp.get());
    if (c && c->_physics == this) QueueSync(c->_proxy);
  }
}

void PhysicsWorld::SyncTransforms() {
  _world.DrainMovedObjects([this](Object& o) { NoteMoved(o); });
  for (size_t i = 0; i < _pendingSync.size(); ++i) {
    const uint32_t id = _pendingSync[i];
    Proxy& p = _proxies[id];
    if (!p.pendingSync) continue;  // removed since it was queued
    p.pendingSync = false;
    Reindex(id);
    if (!p.contactDirty) {
      p.contactDirty = true;
      _contactDirty.push_back(id);
    }
  }
  _pendingSync.clear();
}

void PhysicsWorld::NoteCellsChanged(const CellRange& r) {
  const uint64_t stamp = ++_changeCounter;
  for (int32_t z = r.lo.z; z <= r.hi.z; ++z) {
    for (int32_t y = r.lo.y; y <= r.hi.y; ++y) {
      for (int32_t x = r.lo.x; x <= r.hi.x; ++x) _cellChanged[ChangeSlot({x, y, z})] = stamp;
    }
  }
  _watchers.CellsChanged(r);
}

void PhysicsWorld::Unindex(Proxy& p, uint32_t id) {
  if (p.oversize) {
    _oversize.erase(std::find(_oversize.begin(), _oversize.end(), id));
    NoteOversizeChanged();
  } else if (p.indexed) {
    _grid.Remove(id, p.cells);
    if (p.inTriggers) _triggerGrid.Remove(id, p.cells);
    NoteCellsChanged(p.cells);
  }
  p.indexed = p.oversize = p.inTriggers = false;
}

void PhysicsWorld::Reindex(uint32_t id) {
  Proxy& p = _proxies[id];
  p.box = p.collider->WorldBox();
  if (!p.box.Finite()) {
    Unindex(p, id);  // a box at NaN or infinity takes part in nothing
    return;
  }
  p.bounds = p.box.Bounds();
  const CellRange range = _grid.RangeOf(p.bounds);
  const bool big = range.Count() > kMaxCellsPerCollider;
  const bool trigger = p.collider->isTrigger;
  const bool sameCells = p.indexed && !p.oversize && !big && range == p.cells && p.inTriggers == trigger;
  const int layer = p.collider->GetObject().Layer();
  if (sameCells) {
    _grid.Update(id, range, p.box, layer);
    if (trigger) _triggerGrid.Update(id, range, p.box, layer);
    NoteCellsChanged(range);
  } else {
    Unindex(p, id);
    if (big) {
      _oversize.push_back(id);
      NoteOversizeChanged();
    } else {
      _grid.Insert(id, range, p.box, layer);
      if (trigger) _triggerGrid.Insert(id, range, p.box, layer);
      NoteCellsChanged(range);
    }
    p.cells = range;
    p.indexed = true;
    p.oversize = big;
    p.inTriggers = trigger && !big;
  }
  if (_hasBounds) {
    const Aabb before = _bounds;
    _bounds.Include(p.bounds);
    if (before.min != _bounds.min || before.max != _bounds.max) NoteLayoutChanged();
  } else {
    _bounds = p.bounds;
    _hasBounds = true;
    NoteLayoutChanged();
  }
}

// ---- queries ----

uint32_t PhysicsWorld::NextQueryStamp() {
  if (++_queryStamp == 0) {
    for (Proxy& p : _proxies) p.queryStamp = 0;
    _queryStamp = 1;
  }
  return _queryStamp;
}

bool PhysicsWorld::Usable(const Proxy& p) const {
  return p.collider && p.indexed && p.collider->IsActiveAndEnabled() && !p.collider->GetObject().DestroyPending();
}

template <class F>
void PhysicsWorld::ForEachNear(const Aabb& box, bool triggersOnly, F&& visit) {
  const uint32_t stamp = NextQueryStamp();
  auto once = [&](uint32_t id) {
    Proxy& p = _proxies[id];
    if (p.queryStamp == stamp) return;
    p.queryStamp = stamp;
    visit(id);
  };
  const CellRange r = _grid.RangeOf(box);
  if (r.Count() > kMaxCellsPerQuery) {
    for (uint32_t id = 0; id < _proxies.Size(); ++id) {
      if (_proxies[id].indexed) once(id);
    }
    return;
  }
  for (size_t i = 0; i < _oversize.size(); ++i) once(_oversize[i]);
  auto nearby = [&](uint32_t id, const Aabb& bounds) {
    if (BoundsOverlap(bounds, box)) once(id);
  };
  for (int32_t z = r.lo.z; z <= r.hi.z; ++z) {
    for (int32_t y = r.lo.y; y <= r.hi.y; ++y) {
      for (int32_t x = r.lo.x; x <= r.hi.x; ++x) (triggersOnly ? _triggerGrid : _grid).ForEachInCell({x, y, z}, nearby);
    }
  }
}

void PhysicsWorld::TestRay(uint32_t id, const Vec3& origin, const Vec3& dir, float maxDistance, uint32_t mask,
                           float& best, uint32_t& bestId, RayBoxHit& bestHit) {
  Proxy& p = _proxies[id];
  if (p.queryStamp == _queryStamp) return;
  p.queryStamp = _queryStamp;
  // Geometry first: most candidates miss, and then the collider and object stay untouched.
  RayBoxHit hit;
  if (!IntersectRay(p.box, origin, dir, bestId == kNone ? maxDistance : best, hit)) return;
  if (bestId != kNone && hit.distance >= best) return;
  if (!Usable(p) || ((mask >> p.collider->GetObject().Layer()) & 1u) == 0) return;
  best = hit.distance;
  bestId = id;
  bestHit = hit;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                           RaycastHit& out) {
  return CastRay(origin, direction, maxDistance, mask, out, nullptr);
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                           RaycastHit& out, RayMemo& memo) {
  SyncTransforms();
  if (MemoHolds(memo, origin, direction, maxDistance, mask)) {
    out = memo.answer;
    return memo.hit;
  }
  memo.stamp = 0;
  const bool hit = CastRay(origin, direction, maxDistance, mask, out, &memo);
  if (memo.cellCount > RayMemo::kMaxCells) return hit;  // too long to remember
  memo.origin = origin;
  memo.direction = direction;
  memo.maxDistance = maxDistance;
  memo.mask = mask;
  memo.stamp = _changeCounter;
  memo.layoutStamp = _layoutStamp;
  memo.hit = hit;
  memo.answer = out;
  return hit;
}

bool PhysicsWorld::RestUntilRayMayChange(Component& sleeper, const Vec3& origin, const Vec3& direction,
                                         float maxDistance, CellWatch& watch) {
  const float length = glm::length(direction);
  if (!IsFinite(origin) || !IsFinite(direction) || !(length > 0.f) || !std::isfinite(maxDistance) ||
      maxDistance < 0.f) {
    _watchers.Leave(watch);
    return false;
  }
  // A ray walks only cells its segment passes, all inside the segment's bounds; along the axes
  // it moves on they are widened a little, so that rounding at a cell's face leaves none out.
  const Vec3 dir = direction / length;
  const Vec3 end = origin + dir * maxDistance;
  Aabb segment;
  segment.min = glm::min(origin, end);
  segment.max = glm::max(origin, end);
  for (int k = 0; k < 3; ++k) {
    if (std::abs(dir[k]) < 1e-12f) continue;
    const float slack = 1e-4f * (1.f + std::abs(origin[k]) + std::abs(end[k]));
    segment.min[k] -= slack;
    segment.max[k] += slack;
  }
  return _watchers.RestUntilChanged(sleeper, _grid.RangeOf(segment), watch);
}

bool PhysicsWorld::MemoHolds(const RayMemo& memo, const Vec3& origin, const Vec3& direction, float maxDistance,
                             uint32_t mask) const {
  if (memo.stamp == 0 || memo.layoutStamp != _layoutStamp || memo.mask != mask || memo.origin != origin ||
      memo.direction != direction || memo.maxDistance != maxDistance) {
    return false;
  }
  for (int i = 0; i < memo.cellCount; ++i) {
    if (_cellChanged[memo.cells[i]] > memo.stamp) return false;
  }
  // A collider whose object awaits destruction leaves the index only at the frame's end.
  if (memo.hit) {
    const Collider* c = memo.answer.collider.Get();
    if (!c || c->_physics != this || !Usable(_proxies[c->_proxy])) return false;
  }
  return true;
}

bool PhysicsWorld::CastRay(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                           RaycastHit& out, RayMemo* memo) {
  out = RaycastHit{};
  if (memo) memo->cellCount = 0;
  const float length = glm::length(direction);
  if (!IsFinite(origin) || !IsFinite(direction) || !(length > 0.f) || std::isnan(maxDistance) || maxDistance < 0.f) {
    return false;
  }
  if (_world.HasMovedObjects() || !_pendingSync.empty()) SyncTransforms();
  // Dividing by 1 changes nothing: most callers pass a unit direction.
  const Vec3 dir = length == 1.f ? direction : direction / length;
  NextQueryStamp();
  float best = maxDistance;
  uint32_t bestId = kNone;
  RayBoxHit bestHit;
  for (size_t i = 0; i < _oversize.size(); ++i) TestRay(_oversize[i], origin, dir, maxDistance, mask, best, bestId, bestHit);
  if (!_hasBounds) return Answer(origin, dir, bestId, bestHit, out);

  // Plain arrays: the walk indexes its axes at run time.
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {dir.x, dir.y, dir.z};
  const float lo[3] = {_bounds.min.x, _bounds.min.y, _bounds.min.z};
  const float hi[3] = {_bounds.max.x, _bounds.max.y, _bounds.max.z};
  bool parallel[3];
  for (int k = 0; k < 3; ++k) parallel[k] = std::abs(d[k]) < 1e-12f;
  const MissFold fold(origin, parallel, d);
  const bool settled = _world.SwitchingSettled();

  // Clips the ray to the space the index covers and sets up the walk of its cells front to
  // back; false when the ray misses that space.
  float t1 = maxDistance;
  int32_t limitLo[3] = {0, 0, 0}, limitHi[3] = {0, 0, 0}, cell[3] = {0, 0, 0};
  float tNext[3] = {kInfinity, kInfinity, kInfinity};
  float tDelta[3] = {kInfinity, kInfinity, kInfinity};
  int32_t step[3] = {0, 0, 0};
  int64_t guard = 1;
  auto setUpWalk = [&](int64_t visitedCells) {
    float t0 = 0.f;
    for (int k = 0; k < 3; ++k) {
      if (parallel[k]) {
        if (o[k] < lo[k] || o[k] > hi[k]) return false;
        continue;
      }
      float ta = (lo[k] - o[k]) / d[k];
      float tb = (hi[k] - o[k]) / d[k];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      if (!(t0 <= t1)) return false;
    }
    const CellRange& limits = Limits();
    limitLo[0] = limits.lo.x, limitLo[1] = limits.lo.y, limitLo[2] = limits.lo.z;
    limitHi[0] = limits.hi.x, limitHi[1] = limits.hi.y, limitHi[2] = limits.hi.z;
    for (int k = 0; k < 3; ++k) {
      cell[k] = std::clamp(_grid.Coord(o[k] + d[k] * t0), limitLo[k], limitHi[k]);
      if (parallel[k]) continue;
      step[k] = d[k] > 0.f ? 1 : -1;
      const float boundary = _grid.CellStart(cell[k] + (step[k] > 0 ? 1 : 0));
      tNext[k] = (boundary - o[k]) / d[k];
      tDelta[k] = _grid.CellSize() / std::abs(d[k]);
    }
    guard = int64_t(limitHi[0] - limitLo[0]) + (limitHi[1] - limitLo[1]) + (limitHi[2] - limitLo[2]) + 3 -
            visitedCells;
    return true;
  };

  // A ray from inside the index starts its walk in the origin's cell. When the part of the ray
  // that matters (up to the hit, or all of it) stays in that cell, nothing in another cell can
  // be nearer, and the walk needs no set-up: most tile rays are that short.
  const bool inside = o[0] >= lo[0] && o[0] <= hi[0] && o[1] >= lo[1] && o[1] <= hi[1] && o[2] >= lo[2] &&
                      o[2] <= hi[2];
  bool walking = !inside;
  if (inside) {
    const Cell start = _grid.CellOf(origin);
    cell[0] = start.x, cell[1] = start.y, cell[2] = start.z;
  } else if (!setUpWalk(0)) {
    return Answer(origin, dir, bestId, bestHit, out);
  }
  while (guard-- > 0) {
    const Cell here{cell[0], cell[1], cell[2]};
    if (memo && memo->cellCount++ < RayMemo::kMaxCells) memo->cells[memo->cellCount - 1] = ChangeSlot(here);
    _grid.ForEachEntryInCell(here, [&](const GridEntry& e) {
      if (!e.Unturned()) {
        if (((mask >> e.Layer()) & 1u) == 0) return;
        if (RayMeetsBounds(e.Bounds(), origin, dir, bestId == kNone ? maxDistance : best)) {
          TestRay(e.id, origin, dir, maxDistance, mask, best, bestId, bestHit);
        }
        return;
      }
      // The entry is the box: answered here, and the collider looked at only when it is nearer.
      if (fold.Misses(e) || ((mask >> e.Layer()) & 1u) == 0) return;
      RayBoxHit hit;
      if (!IntersectRayUnturned(e.center, e.reach, origin, dir, bestId == kNone ? maxDistance : best, hit)) return;
      if (bestId != kNone && hit.distance >= best) return;
      // Usable() without the proxy: an entry of the grid is indexed and has its collider, and
      // its layer was brought up to date as the query began. Only while something is being
      // switched off or waits to be destroyed can an indexed collider be unusable.
      if (!settled) {
        const Collider& c = *_proxies[e.id].collider;
        const Object& obj = c.GetObject();
        if (!c.IsActiveAndEnabled() || obj.DestroyPending() || ((mask >> obj.Layer()) & 1u) == 0) return;
      }
      best = hit.distance;
      bestId = e.id;
      bestHit = hit;
    });
    if (!walking) {
      const float reach = bestId != kNone ? best : maxDistance;
      if (std::isfinite(reach)) {
        const Vec3 end = origin + dir * reach;
        if (_grid.Coord(end.x) == here.x && _grid.Coord(end.y) == here.y && _grid.Coord(end.z) == here.z) break;
      }
      // From inside, the clipped ray starts at the origin: the walk goes on from this cell.
      if (!setUpWalk(1)) break;
      walking = true;
    }
    const int k = tNext[0] < tNext[1] ? (tNext[0] < tNext[2] ? 0 : 2) : (tNext[1] < tNext[2] ? 1 : 2);
    const float exit = tNext[k];
    if ((bestId != kNone && best <= exit) || exit > t1 || step[k] == 0) break;
    cell[k] += step[k];
    if (cell[k] < limitLo[k] || cell[k] > limitHi[k]) break;
    tNext[k] += tDelta[k];
  }
  return Answer(origin, dir, bestId, bestHit, out);
}

const CellRange& PhysicsWorld::Limits() {
  const Aabb& a = _limitsBounds;
  const Aabb& b = _bounds;
  if (a.min.x != b.min.x || a.min.y != b.min.y || a.min.z != b.min.z || a.max.x != b.max.x || a.max.y != b.max.y ||
      a.max.z != b.max.z) {
    _limitsBounds = _bounds;
    _limits = _grid.RangeOf(_bounds);
  }
  return _limits;
}

bool PhysicsWorld::Answer(const Vec3& origin, const Vec3& dir, uint32_t bestId, const RayBoxHit& bestHit,
                          RaycastHit& out) const {
  if (bestId == kNone) return false;
  out.collider = _hitHandles[bestId];
  out.distance = bestHit.distance;
  out.normal = bestHit.normal;
  out.point = origin + dir * bestHit.distance;
  return true;
}

// ---- rigid bodies ----

void PhysicsWorld::StepBodies(float dt) {
  const Vec3 g{0.f, -kGravity, 0.f};
  CloseBodyGaps();
  for (size_t i = 0; i < _bodies.size(); ++i) {
    if (!_bodies[i]) continue;  // left during this step
    Rigidbody& b = *_bodies[i];
    if (!b.Falling()) {
      b._velocity = Vec3{0.f};
      continue;
    }
    Object& o = b.GetObject();
    if (o.DestroyPending() || !b.IsActiveAndEnabled()) continue;
    Transform& t = o.GetTransform();
    // Exact for constant acceleration, whatever the frame time.
    const Vec3 p = t.Position() + b._velocity * dt + 0.5f * g * dt * dt;
    b._velocity += g * dt;
    t.SetPosition(p);
    if (p.y < _killHeight) _world.Destroy(o);
  }
}

// ---- contacts ----

void PhysicsWorld::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Contacts) return;
  StepBodies(_world.GetTime().deltaTime);
  RunContacts();
}

void PhysicsWorld::RunContacts() {
  if (_inContacts) return;  // a hook stepping the world from inside a contact callback
  _inContacts = true;
  SyncTransforms();
  if (++_pass == 0) {
    for (Proxy& p : _proxies) p.dirtyPass = 0;
    for (ContactPair& c : _pairs) c.seenPass = 0;
    _pass = 1;
  }
  _scratchDirty.swap(_contactDirty);
  for (size_t i = 0; i < _scratchDirty.size(); ++i) {
    const uint32_t id = _scratchDirty[i];
    Proxy& p = _proxies[id];
    if (!p.contactDirty) continue;
    p.contactDirty = false;
    p.dirtyPass = _pass;
    FindOverlaps(id);
  }
  _scratchDirty.clear();
  ReviewPairs();
  Deliver();
  _inContacts = false;
}

bool PhysicsWorld::Interacts(uint32_t a, uint32_t b) const {
  const Collider& ca = *_proxies[a].collider;
  const Collider& cb = *_proxies[b].collider;
  const Object& oa = ca.GetObject();
  const Object& ob = cb.GetObject();
  return &oa != &ob && (ca.isTrigger || cb.isTrigger) && Layers::Collides(oa.Layer(), ob.Layer());
}

void PhysicsWorld::FindOverlaps(uint32_t id) {
  if (!Usable(_proxies[id])) return;
  const Aabb bounds = _proxies[id].bounds;
  // Two solid boxes make no contact, so a solid one needs to look at the triggers only.
  ForEachNear(bounds, !_proxies[id].collider->isTrigger, [&](uint32_t other) {
    if (other == id) return;
    const Proxy& p = _proxies[id];
    const Proxy& q = _proxies[other];
    if (!BoundsOverlap(p.bounds, q.bounds) || !Interacts(id, other) || !Usable(q)) return;
    if (Overlap(p.box, q.box)) TouchPair(id, other);
  });
}

void PhysicsWorld::TouchPair(uint32_t x, uint32_t y) {
  const uint32_t a = std::min(x, y);
  const uint32_t b = std::max(x, y);
  const uint32_t genA = _proxies[a].generation;
  const uint32_t genB = _proxies[b].generation;
  bool inserted = false;
  const uint32_t index = _pairIndex.Insert(PairKey(a, b), static_cast<uint32_t>(_pairs.size()), inserted);
  if (inserted) {
    _pairs.push_back({a, b, genA, genB, _pass, true});
    return;
  }
  ContactPair& pair = _pairs[index];
  if (pair.genA != genA || pair.genB != genB) {
    // The slot was reused by another collider: a new contact.
    pair.genA = genA;
    pair.genB = genB;
    pair.fresh = true;
  }
  pair.seenPass = _pass;
}

bool PhysicsWorld::StillValid(uint32_t id, uint32_t generation) const {
  const Proxy* p = _proxies.Find(id, generation);
  return p && Usable(*p);
}

void PhysicsWorld::RemovePairAt(size_t index) {
  _pairIndex.Erase(PairKey(_pairs[index].a, _pairs[index].b));
  if (index + 1 != _pairs.size()) {
    _pairs[index] = _pairs.back();
    *_pairIndex.Find(PairKey(_pairs[index].a, _pairs[index].b)) = static_cast<uint32_t>(index);
  }
  _pairs.pop_back();
}

void PhysicsWorld::ReviewPairs() {
  for (size_t i = 0; i < _pairs.size();) {
    ContactPair& pair = _pairs[i];
    const ContactEvent ev{pair.a, pair.genA, pair.b, pair.genB, ContactKind::Stay};
    if (!StillValid(pair.a, pair.genA) || !StillValid(pair.b, pair.genB)) {
      RemovePairAt(i);  // switched off, deactivated or destroyed while inside: no exit
      continue;
    }
    const bool examined = _proxies[pair.a].dirtyPass == _pass || _proxies[pair.b].dirtyPass == _pass;
    if (!Interacts(pair.a, pair.b) || (examined && pair.seenPass != _pass)) {
      _events.push_back({ev.a, ev.genA, ev.b, ev.genB, ContactKind::Exit});
      RemovePairAt(i);
      continue;
    }
    _events.push_back({ev.a, ev.genA, ev.b, ev.genB, pair.fresh ? ContactKind::Enter : ContactKind::Stay});
    pair.fresh = false;
    ++i;
  }
}

void PhysicsWorld::Deliver() {
  const ContactKind order[] = {ContactKind::Exit, ContactKind::Enter, ContactKind::Stay};
  for (ContactKind kind : order) {
    for (size_t i = 0; i < _events.size(); ++i) {
      const ContactEvent ev = _events[i];
      if (ev.kind != kind) continue;
      if (!StillValid(ev.a, ev.genA) || !StillValid(ev.b, ev.genB)) continue;
      Collider& a = *_proxies[ev.a].collider;
      Collider& b = *_proxies[ev.b].collider;
      NotifyObject(a, b, ev);
      if (StillValid(ev.a, ev.genA) && StillValid(ev.b, ev.genB)) NotifyObject(b, a, ev);
    }
  }
  _events.clear();
}

void PhysicsWorld::NotifyObject(Collider& receiver, Collider& other, const ContactEvent& ev) {
  Object& o = receiver.GetObject();
  for (size_t i = 0; i < o.Components().size(); ++i) {
    Component& c = *o.Components()[i];
    if (!c.Awoken() || !c.IsActiveAndEnabled()) continue;
    switch (ev.kind) {
      case ContactKind::Exit:
        _world.SafeCall(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
        break;
      case ContactKind::Enter:
        _world.SafeCall(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
        break;
      case ContactKind::Stay:
        _world.SafeCall(c, "OnTriggerStay", [&] { c.OnTriggerStay(other); });
        break;
    }
    // A hook that switched either collider off (or destroyed it) ends this contact here.
    if (!StillValid(ev.a, ev.genA) || !StillValid(ev.b, ev.genB)) return;
  }
}

}  // namespace tf
