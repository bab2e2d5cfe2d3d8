// One frame with 10,000 running tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tweens.h"

namespace tf {
namespace {

constexpr int kTweens = 10000;

void Frames(benchmark::State& state, World& world) {
  for (int i = 0; i < 3; ++i) world.Step();  // starts run, the pool settles
  for (auto _ : state) {
    world.Step();
    world.DrainMovedObjects([](Object&) {});
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}

// Positions, rotations, scales, paths and shakes on 10,000 objects: the tweens plus the
// transform writes they cause.
void BM_TweenFrameTransforms(benchmark::State& state) {
  World world;
  for (int i = 0; i < kTweens; ++i) {
    Object& o = world.CreateObject("o");
    const float x = static_cast<float>(i % 100);
    switch (i % 5) {
      case 0: Tweens::Move(world, o, {x, 1.f, 0.f}, 2.f).SetLoops(kEndlessLoops, LoopType::Yoyo); break;
      case 1:
        Tweens::Rotate(world, o, {0.f, 90.f, 0.f}, 1.f).SetLoops(kEndlessLoops, LoopType::Incremental);
        break;
      case 2: Tweens::Scale(world, o, 0.5f, 1.f).SetLoops(kEndlessLoops, LoopType::Yoyo); break;
      case 3:
        Tweens::Path(world, o, {{1.f, 0.f, 0.f}, {1.f, 0.f, 1.f}}, 2.f).SetLoops(kEndlessLoops, LoopType::Restart);
        break;
      default: Tweens::Shake(world, o, 1.0e6f, {0.2f, 0.2f, 0.f}); break;
    }
  }
  Frames(state, world);
}
BENCHMARK(BM_TweenFrameTransforms)->Unit(benchmark::kMicrosecond);

// Float tweens through a getter and setter: the cost of the tween system itself.
void BM_TweenFrameFloats(benchmark::State& state) {
  World world;
  std::vector<float> values(kTweens, 0.f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[static_cast<size_t>(i)];
    Tweens::Float(world, [v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.f)
        .SetEase(Ease::InOutCubic)
        .SetLoops(kEndlessLoops, LoopType::Yoyo);
  }
  Frames(state, world);
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenFrameFloats)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tf
