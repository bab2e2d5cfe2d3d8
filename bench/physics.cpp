// Physics costs that must not grow with the level: a short tile ray, and the per-frame
// contact pass over many moving trigger volumes, each in levels of 1,000 and 100,000 tiles.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace tf {
namespace {

constexpr uint32_t kTileMask = 1u << 10;

// A flat level of tiles one unit apart, as wide as it is needed.
struct TileLevel {
  explicit TileLevel(int count) {
    depth = count >= 100000 ? 250 : 25;  // 40 x 25 or 400 x 250
    width = count / depth;
    for (int x = 0; x < width; ++x) {
      for (int z = 0; z < depth; ++z) {
        Object& o = world.CreateObject("tile");
        o.SetLayer(10);
        o.GetTransform().SetPosition({float(x), 0.f, float(z)});
        o.GetTransform().SetLocalScale(Vec3{1.01f});
        auto& box = o.AddComponent<BoxCollider>();
        // Solid, so that neighbouring tiles (which overlap by their 1.01 scale) make no pairs.
        box.SetSize({1.f, 0.3f, 1.f});
      }
    }
    physics.OnPhase(FramePhase::Contacts);  // the first pass indexes every tile
  }
  World world;
  PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
  int width = 0, depth = 0;
};

// One ray of one tile's length from a tile's centre to its neighbour, as the tile monitor casts.
void BM_TileRay(benchmark::State& state) {
  TileLevel level(static_cast<int>(state.range(0)));
  std::mt19937 rng(1);
  std::vector<Vec3> origins;
  const bool scattered = state.range(1) != 0;  // origins all over the level, or around a few actors
  for (int i = 0; i < 1024; ++i) {
    const int span = scattered ? level.width - 1 : 8;
    const int x = int(rng() % unsigned(span)) + (scattered ? 0 : (i % 4) * (level.width / 4));
    const int z = int(rng() % unsigned(scattered ? level.depth : 8));
    origins.push_back({float(x), 0.f, float(z)});
  }
  RaycastHit hit;
  size_t i = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    hits += level.physics.Raycast(origins[i++ & 1023], {1.f, 0.f, 0.f}, 1.f, kTileMask, hit);
    benchmark::DoNotOptimize(hit);
  }
  if (hits != state.iterations()) state.SkipWithError("a tile ray missed its neighbour");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TileRay)->ArgNames({"tiles", "scattered"})->Args({1000, 0})->Args({100000, 0})->Args({1000, 1})->Args({100000, 1});

// 1,000 small trigger volumes walking over the tiles; one contact pass per iteration.
void BM_ContactPass(benchmark::State& state) {
  TileLevel level(static_cast<int>(state.range(0)));
  std::vector<Transform*> walkers;
  // One walker over each tile of the first 40 x 25 tiles, in either level.
  for (int i = 0; i < 1000; ++i) {
    Object& o = level.world.CreateObject("walker");
    o.SetLayer(14);
    o.GetTransform().SetPosition({float(i % 40) + 0.3f, 0.3f, float(i / 40)});
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize({0.2f, 0.4f, 0.2f});
    box.SetIsTrigger(true);
    walkers.push_back(&o.GetTransform());
  }
  level.physics.OnPhase(FramePhase::Contacts);
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const float step = (frame++ / 20) % 2 == 0 ? 0.05f : -0.05f;  // to and fro over the tile's edge
    for (Transform* t : walkers) t->SetPosition(t->Position() + Vec3{step, 0.f, 0.f});
    state.ResumeTiming();
    level.physics.OnPhase(FramePhase::Contacts);
  }
  state.counters["walkers"] = 1000;
}
BENCHMARK(BM_ContactPass)->ArgName("tiles")->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A pile: N falling bodies with solid boxes, all started at one point (a level that drops every
// rock at once), and one trigger under them. One frame per iteration: the bodies fall, the index
// follows them, the contact pass runs. The frame must grow with N, not with N squared.
void BM_PileFrame(benchmark::State& state) {
  World world;
  PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
  physics.SetKillHeight(-1e9f);  // the pile keeps falling for the whole benchmark
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    Object& o = world.CreateObject("rock");
    o.GetTransform().SetPosition({0.25f, 0.25f, 0.25f});
    o.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    o.AddComponent<Rigidbody>().isKinematic = false;
  }
  Object& floor = world.CreateObject("floor");
  floor.GetTransform().SetPosition({0.f, -0.5f, 0.f});
  floor.AddComponent<BoxCollider>().SetIsTrigger(true);
  world.GetTime().deltaTime = 1.f / 60.f;
  physics.OnPhase(FramePhase::Contacts);
  for (auto _ : state) physics.OnPhase(FramePhase::Contacts);
  state.SetItemsProcessed(state.iterations() * count);
}
// The same pile falling out of the level: every body is destroyed in one frame.
void BM_PileFallsOut(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    World world;
    world.GetModule<PhysicsWorld>().SetKillHeight(0.f);
    for (int i = 0; i < count; ++i) {
      Object& o = world.CreateObject("rock");
      o.GetTransform().SetPosition({0.25f, 0.02f, 0.25f});
      o.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
      o.AddComponent<Rigidbody>().isKinematic = false;
    }
    world.Step();  // starts everything; the first step is short
    state.ResumeTiming();
    for (int frame = 0; frame < 8 && !world.Objects().empty(); ++frame) world.Step();
    state.PauseTiming();
    if (!world.Objects().empty()) state.SkipWithError("the pile did not fall out");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PileFallsOut)->ArgName("bodies")->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PileFrame)->ArgName("bodies")->Arg(500)->Arg(5000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tf
