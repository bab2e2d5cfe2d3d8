// An idle or walking player must not touch the heap once warm. This program counts allocations
// by replacing the global allocator (nothing else here minds).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/game_actors/actor_scene.h"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace tf {
namespace {

using testing::ActorScene;
using testing::PlayerParts;

long AllocationsOver(ActorScene& s, int frames) {
  const long before = gAllocations.load();
  s.Frames(frames);
  return gAllocations.load() - before;
}

TEST(SteadyFrame, IdlePlayerAllocatesNothing) {
  ActorScene s;
  s.AddTiles(-3, -3, 3, 3);
  s.AddPlayer(0, 0);
  s.AddSwipes();
  s.Frames(5);
  EXPECT_EQ(AllocationsOver(s, 30), 0);
}

TEST(SteadyFrame, WalkingBetweenTilesAllocatesNothing) {
  ActorScene s;
  s.AddTiles(0, 0, 6, 0);
  PlayerParts p = s.AddPlayer(0, 0);
  s.AddSwipes();
  s.Frames(2);
  s.PressAndSwipe(GestureDirection::DownRight);
  ASSERT_TRUE(s.RunUntil([&] { return testing::PositionOf(*p.object).x > 1.1f; }));
  EXPECT_EQ(AllocationsOver(s, 10), 0);  // the middle of the second tile's walk
  ASSERT_TRUE(p.movement->currentlyWalking);
  s.Lift();
}

}  // namespace
}  // namespace tf
