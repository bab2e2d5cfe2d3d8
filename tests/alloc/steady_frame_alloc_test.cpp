// A steady frame must not touch the heap. This program replaces the global allocator to count.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/world.h"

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

class Spinner : public Component {
 public:
  void Update() override {
    angle += 1.f;
    GetTransform().SetLocalEulerAngles({0.f, angle, 0.f});
  }
  float angle = 0.f;
};

TEST(SteadyFrame, TenThousandObjectsAllocateNothing) {
  World world;
  for (int i = 0; i < 10000; ++i) {
    Object& o = world.CreateObject("o");
    o.GetTransform().SetPosition({float(i % 100), 0.f, float(i / 100)});
    o.AddComponent<Spinner>();
  }
  // Warm up: starts run, lists reach their steady capacity.
  for (int i = 0; i < 3; ++i) {
    world.Step();
    world.DrainMovedObjects([](Object&) {});
  }
  const long before = gAllocations.load();
  for (int i = 0; i < 5; ++i) {
    world.Step();
    world.DrainMovedObjects([](Object&) {});
  }
  EXPECT_EQ(gAllocations.load() - before, 0);
}

}  // namespace
}  // namespace tf
