// Tween frames must not touch the heap once the pool has grown. This program's allocator counts.
#include <gtest/gtest.h>

#include <new>

#include "engine/tween/tweens.h"
#include "fakes.h"
#include "tests/support/counting_allocator.h"

namespace tf {
namespace {

// Counts heap allocations while a World steps its tweens, and expects none after a warm-up. The
// helper reads the program-wide counter before and after a run of frames. Each test first runs
// frames whose count it ignores, so that pools and lists can grow, and then measures further
// frames of the same load.
long AllocationsOver(World& world, int frames) {
  const long before = CountedAllocations();
  for (int i = 0; i < frames; ++i) {
    world.Step();
    // Empties the list of moved objects each frame, as part of the measured work, so that moves do
    // not pile up across frames.
    world.DrainMovedObjects([](Object&) {});
  }
  return CountedAllocations() - before;
}

TEST(SteadyTweenFrame, TenThousandRunningTweensAllocateNothing) {
  World world;
  int updates = 0;
  for (int i = 0; i < 10000; ++i) {
    Object& o = world.CreateObject("o");
    auto& image = o.AddComponent<test::FakeImage>();
    const float x = static_cast<float>(i % 100);
    switch (i % 6) {
      case 0: Tweens::Move(world, o, {x, 1.f, 0.f}, 2.f).SetLoops(kEndlessLoops, LoopType::Yoyo); break;
      case 1:
        Tweens::Rotate(world, o, {0.f, 90.f, 0.f}, 1.f).SetLoops(kEndlessLoops, LoopType::Incremental).SetId("Square");
        break;
      case 2: Tweens::Fade(world, image, 0.f, 3.f).SetLoops(kEndlessLoops, LoopType::Yoyo); break;
      // Long enough that the shake is still running through the warm-up and the measured frames.
      case 3: Tweens::Shake(world, o, 1000.f, {0.2f, 0.2f, 0.f}); break;
      case 4:
        Tweens::Path(world, o, {{1.f, 0.f, 0.f}, {1.f, 0.f, 1.f}}, 2.f).SetLoops(kEndlessLoops, LoopType::Restart);
        break;
      default:
        Tweens::LocalMoveY(world, o, 2.f, 1.5f)
            .SetLoops(kEndlessLoops, LoopType::Yoyo)
            .SetDelay(0.05f)
            .OnUpdate([&updates] { ++updates; });
        break;
    }
  }
  AllocationsOver(world, 5);  // warm up: starts run, lists reach their steady size
  EXPECT_EQ(AllocationsOver(world, 10), 0);
  // Guards against an empty pass: the delayed tweens must really have run their callbacks.
  EXPECT_GT(updates, 0);
}

// Tweens ending and new ones taking their places reuse the pool.
TEST(SteadyTweenFrame, ReplacingFinishedTweensAllocatesNothing) {
  World world;
  std::vector<Object*> objects;
  for (int i = 0; i < 200; ++i) objects.push_back(&world.CreateObject("o"));
  int frame = 0;
  auto spawn = [&] {
    for (int i = 0; i < 20; ++i) {
      // Each frame takes the next 20 of the 200 objects, so an object comes round again after ten
      // frames.
      Object& o = *objects[(frame * 20 + i) % objects.size()];
      Tweens::Move(world, o, {1.f, 0.f, 0.f}, 0.05f).SetId("slide").OnComplete([&o] { o.SetActive(o.ActiveSelf()); });
    }
  };
  for (; frame < 30; ++frame) {  // warm up
    spawn();
    AllocationsOver(world, 1);
  }
  long total = 0;
  // The frame counter carries on from the warm-up, so the round of objects continues without a
  // jump.
  for (; frame < 90; ++frame) {
    spawn();
    total += AllocationsOver(world, 1);
  }
  EXPECT_EQ(total, 0);
}

}  // namespace
}  // namespace tf
