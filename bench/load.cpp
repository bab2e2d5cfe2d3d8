// Loading a large level of the shipped prefabs: 10,000 tiles within 100 ms, with at most ten
// heap allocations per object made. The program counts allocations by replacing the global
// allocator; `allocs_per_object` is printed next to the time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/bench_level.h"

namespace {
std::atomic<long> gAllocations{0};
}

[[gnu::noinline]] void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) { return operator new(n); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace tf {
namespace {

void BM_LoadLevel(benchmark::State& state) {
  const int tiles = static_cast<int>(state.range(0));
  const std::string scene = bench::BigLevelScene(tiles);
  if (!bench::PrepareContent()) {
    state.SkipWithError("the project does not load");
    return;
  }
  long allocations = 0;
  size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      World world;
      world.GetModule<PhysicsWorld>();
      world.GetModule<GestureSystem>();
      state.ResumeTiming();
      const long before = gAllocations.load();
      if (!world.GetModule<SceneManager>().LoadTextNow(scene, "scenes/BenchLevel.json")) {
        state.SkipWithError("the level does not load");
        return;
      }
      allocations = gAllocations.load() - before;
      objects = world.Objects().size();
      state.PauseTiming();
    }  // the teardown is not timed
    state.ResumeTiming();
  }
  state.counters["objects"] = double(objects);
  state.counters["allocs_per_object"] = double(allocations) / double(objects);
}
BENCHMARK(BM_LoadLevel)->ArgName("tiles")->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tf
