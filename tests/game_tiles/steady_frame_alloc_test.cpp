// A level at rest must not touch the heap: every tile casts its two rays, every checker its four,
// and none of it allocates. This program counts allocations by replacing the global allocator.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/game_tiles/level_scene.h"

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

TEST(SteadyFrame, TilesRocksAndCheckersAtRestAllocateNothing) {
  test::LevelScene s;
  for (int x = 0; x < 12; ++x)
    for (int z = 0; z < 12; ++z) s.Tile(x, z);
  for (int i = 1; i < 11; i += 3) s.Rock(s.TileAt(i, i), "rock" + std::to_string(i));
  s.StandIn(s.TileAt(5, 2), "Imitator", test::kImitatorLayer);
  s.Player(2, 1);
  s.Frames(5);
  const long before = gAllocations.load();
  s.Frames(10);
  EXPECT_EQ(gAllocations.load() - before, 0);
}

}  // namespace
}  // namespace tf
