// A headless frame of a large level while the player walks and the twins and a rock move with
// it: the frame of 10,000 tiles has a budget of 1 ms on one core, and the 100,000-tile frame
// should cost at most 11 times as much. BM_FrameRatio prints that ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/bench_level.h"
#include "engine/data/scene_ids.h"

namespace tf {
namespace {

constexpr int kWarmFrames = 120;  // the player stands up and starts walking
constexpr int kFrames = 600;      // about 20 steps; the walk never reaches the edge

struct WalkingLevel {
  explicit WalkingLevel(int tiles) {
    if (!bench::PrepareContent() || !bench::LoadBigLevel(world, bench::BigLevelScene(tiles))) ok = false;
    player = world.GetModule<SceneIds>().Find("player");
    if (!player) ok = false;
    for (int i = 0; i < kWarmFrames && ok; ++i) Frame();
    if (ok) start = player->GetTransform().Position();
  }
  // How many tiles the player has walked since the warm-up.
  float Walked() const { return ok ? glm::length(player->GetTransform().Position() - start) : 0.f; }
  void Frame() {
    bench::KeepWalking(GestureDirection::DownRight);
    world.Step();
  }
  World world;
  bool ok = true;
  Object* player = nullptr;
  Vec3 start{};
};

void BM_Frame(benchmark::State& state) {
  WalkingLevel level(static_cast<int>(state.range(0)));
  if (!level.ok) {
    state.SkipWithError("the level does not load");
    return;
  }
  for (auto _ : state) level.Frame();
  state.counters["tiles_walked"] = level.Walked();
  if (level.Walked() < 10.f) state.SkipWithError("the player did not walk");
}
BENCHMARK(BM_Frame)->ArgName("tiles")->Arg(10000)->Arg(100000)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// Median frame time of one walk, in seconds.
double MedianFrame(int tiles) {
  WalkingLevel level(tiles);
  std::vector<double> times;
  times.reserve(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    level.Frame();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  std::nth_element(times.begin(), times.begin() + kFrames / 2, times.end());
  return times[kFrames / 2];
}

// The median frame of the 100,000-tile walk over that of the 10,000-tile walk.
void BM_FrameRatio(benchmark::State& state) {
  double small = 0, large = 0;
  for (auto _ : state) {
    small = MedianFrame(10000);
    large = MedianFrame(100000);
  }
  state.counters["median_10k_us"] = small * 1e6;
  state.counters["median_100k_us"] = large * 1e6;
  state.counters["ratio"] = large / small;
}
BENCHMARK(BM_FrameRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tf
