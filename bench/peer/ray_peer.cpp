// Our tile rays against a well-known physics library's rayTest on the identical grid and rays,
// in the same run: the goal is ours at least 10 times faster, near the actors and scattered over
// the level, and the scattered 100,000/1,000 cost ratio at most 1.5. Built only where the
// library's development package is installed; the game never links it.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"

namespace tf {
namespace {

constexpr uint32_t kTileMask = 1u << 10;
constexpr float kScale = 1.01f;
const Vec3 kTileSize{1.f, 0.3f, 1.f};

// The level of bench_physics: tiles one unit apart, 40 x 25 or 400 x 250.
struct Grid {
  explicit Grid(int count) : depth(count >= 100000 ? 250 : 25), width(count / depth) {}
  int depth, width;
};

struct OurLevel {
  explicit OurLevel(const Grid& g) {
    for (int x = 0; x < g.width; ++x) {
      for (int z = 0; z < g.depth; ++z) {
        Object& o = world.CreateObject("tile");
        o.SetLayer(10);
        o.GetTransform().SetPosition({float(x), 0.f, float(z)});
        o.GetTransform().SetLocalScale(Vec3{kScale});
        o.AddComponent<BoxCollider>().SetSize(kTileSize);
      }
    }
    physics.OnPhase(FramePhase::Contacts);
  }
  bool Cast(const Vec3& origin) {
    return physics.Raycast(origin, {1.f, 0.f, 0.f}, 1.f, kTileMask, hit);
  }
  World world;
  PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
  RaycastHit hit;
};

struct PeerLevel {
  explicit PeerLevel(const Grid& g)
      : shape(btVector3(0.5f * kScale * kTileSize.x, 0.5f * kScale * kTileSize.y, 0.5f * kScale * kTileSize.z)),
        dispatcher(&config),
        world(&dispatcher, &broadphase, &config) {
    for (int x = 0; x < g.width; ++x) {
      for (int z = 0; z < g.depth; ++z) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&shape);
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(float(x), 0.f, float(z)));
        o->setWorldTransform(t);
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
      }
    }
    world.updateAabbs();
  }
  ~PeerLevel() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  bool Cast(const Vec3& origin) {
    // The same ray from the tile's centre (the peer may answer with the tile it starts in,
    // where ours skips that tile; either way the walk and the tests are the same work).
    const btVector3 from(origin.x, origin.y, origin.z);
    const btVector3 to(origin.x + 1.f, origin.y, origin.z);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    world.rayTest(from, to, result);
    return result.hasHit();
  }
  btBoxShape shape;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btCollisionWorld world;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
};

std::vector<Vec3> Origins(const Grid& g, bool scattered) {
  std::mt19937 rng(1);
  std::vector<Vec3> origins;
  for (int i = 0; i < 1024; ++i) {
    const int span = scattered ? g.width - 1 : 8;
    const int x = int(rng() % unsigned(span)) + (scattered ? 0 : (i % 4) * (g.width / 4));
    const int z = int(rng() % unsigned(scattered ? g.depth : 8));
    origins.push_back({float(x), 0.f, float(z)});
  }
  return origins;
}

// Nanoseconds a ray over one pass of the rays (each cast 20 times); -1 if a ray missed.
template <class L>
double PassNs(L& level, const std::vector<Vec3>& origins) {
  const auto t0 = std::chrono::steady_clock::now();
  int hits = 0;
  for (int rep = 0; rep < 20; ++rep) {
    for (const Vec3& o : origins) hits += level.Cast(o);
  }
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
  if (hits != 20 * int(origins.size())) return -1.0;
  return ns / (20.0 * double(origins.size()));
}

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// The median of 15 passes; -1 if a ray missed.
template <class L>
double NsPerRay(L& level, const std::vector<Vec3>& origins) {
  std::vector<double> passes;
  for (int pass = 0; pass < 15; ++pass) {
    passes.push_back(PassNs(level, origins));
    if (passes.back() < 0) return -1.0;
  }
  return Median(passes);
}

void BM_RayAgainstPeer(benchmark::State& state) {
  const Grid grid(static_cast<int>(state.range(0)));
  const auto origins = Origins(grid, state.range(1) != 0);
  OurLevel ours(grid);
  PeerLevel peer(grid);
  double oursNs = 0, peerNs = 0;
  for (auto _ : state) {
    oursNs = NsPerRay(ours, origins);
    peerNs = NsPerRay(peer, origins);
  }
  if (oursNs < 0) state.SkipWithError("one of our tile rays missed its neighbour");
  if (peerNs < 0) state.SkipWithError("one of the peer's tile rays missed");
  state.counters["ours_ns"] = oursNs;
  state.counters["peer_ns"] = peerNs;
  state.counters["times_faster"] = peerNs / oursNs;
}
BENCHMARK(BM_RayAgainstPeer)
    ->ArgNames({"tiles", "scattered"})
    ->Args({1000, 0})
    ->Args({100000, 0})
    ->Args({1000, 1})
    ->Args({100000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The scattered 100,000/1,000 ratio with both levels built and their passes alternated, so that
// both sizes see the same machine: on a shared machine its speed drifts between two cases run
// one after the other by more than the difference being measured.
void BM_ScatteredRatio(benchmark::State& state) {
  const Grid smallGrid(1000), largeGrid(100000);
  const auto smallOrigins = Origins(smallGrid, true), largeOrigins = Origins(largeGrid, true);
  OurLevel small(smallGrid), large(largeGrid);
  std::vector<double> smallNs, largeNs, ratios;
  for (auto _ : state) {
    for (int round = 0; round < 31; ++round) {
      smallNs.push_back(PassNs(small, smallOrigins));
      largeNs.push_back(PassNs(large, largeOrigins));
      if (smallNs.back() < 0 || largeNs.back() < 0) {
        state.SkipWithError("one of our tile rays missed its neighbour");
        return;
      }
      ratios.push_back(largeNs.back() / smallNs.back());
    }
  }
  state.counters["ns_1k"] = Median(smallNs);
  state.counters["ns_100k"] = Median(largeNs);
  state.counters["ratio"] = Median(ratios);
}
BENCHMARK(BM_ScatteredRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tf
