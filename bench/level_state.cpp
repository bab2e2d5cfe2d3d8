// What the dead-end notice costs a frame of play: the quiet check it makes every frame and the
// state key it reads once per rest, on the largest shipped level.
#include <benchmark/benchmark.h>

#include "engine/core/content_path.h"
#include "engine/core/world.h"
#include "engine/data/content_error.h"
#include "engine/data/project.h"
#include "engine/data/scene_manager.h"
#include "engine/store/memory_store.h"
#include "engine/store/store.h"
#include "game/flow/process_state.h"
#include "game/solver/level_state.h"

namespace {

// Order matters: the content root is set before the project is read from it, and the memory store
// is in place before the world exists.
struct Level8 {
  Level8() {
    tf::SetContentRoot(TILEFALL_BENCH_CONTENT);
    tf::ContentErrors errors;
    tf::LoadProjectFromContent(errors);
    tf::Store::SetCurrent(std::make_unique<tf::MemoryStore>());
    tf::ResetProcessState();
    world = std::make_unique<tf::World>();
    world->GetModule<tf::SceneManager>().LoadNow(8);
    for (int i = 0; i < 120; ++i) world->Step();
  }
  std::unique_ptr<tf::World> world;
};

// Built on the first call, which each benchmark makes before its timed loop, so loading and the
// 120 steps are not measured. The same world then serves the whole program.
Level8& Shared() {
  static Level8 level;
  return level;
}

void BM_LevelIsQuiet(benchmark::State& state) {
  tf::World& world = *Shared().world;
  for (auto _ : state) benchmark::DoNotOptimize(tf::LevelIsQuiet(world));
}
BENCHMARK(BM_LevelIsQuiet);

void BM_LevelQuietWatch(benchmark::State& state) {
  tf::World& world = *Shared().world;
  // Kept across iterations, so this times repeated calls on one watch while the world stands
  // still.
  tf::LevelQuietWatch watch;
  for (auto _ : state) benchmark::DoNotOptimize(watch.Quiet(world));
}
BENCHMARK(BM_LevelQuietWatch);

void BM_LevelStateKeyAndHash(benchmark::State& state) {
  tf::World& world = *Shared().world;
  for (auto _ : state) benchmark::DoNotOptimize(tf::LevelStateHash(tf::LevelStateKey(world)));
}
BENCHMARK(BM_LevelStateKeyAndHash);

// The one benchmark here that steps the shared world, so whatever runs after it sees a later
// state.
void BM_Frame(benchmark::State& state) {
  tf::World& world = *Shared().world;
  for (auto _ : state) world.Step();
}
BENCHMARK(BM_Frame);

}  // namespace
