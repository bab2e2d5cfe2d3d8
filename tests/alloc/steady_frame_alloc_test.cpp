// A steady frame must not touch the heap. This program replaces the global allocator to count.
#include <gtest/gtest.h>

#include <new>

#include "engine/core/world.h"
#include "tests/support/counting_allocator.h"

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
  const long before = CountedAllocations();
  for (int i = 0; i < 5; ++i) {
    world.Step();
    world.DrainMovedObjects([](Object&) {});
  }
  EXPECT_EQ(CountedAllocations() - before, 0);
}

}  // namespace
}  // namespace tf
