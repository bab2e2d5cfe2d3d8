// Raycasts and the per-frame contact pass reuse their buffers: once a scene has settled into
// its motion, neither touches the heap. This program counts allocations to show it.
#include <gtest/gtest.h>

#include <new>

#include "physics_scene.h"
#include "tests/support/counting_allocator.h"

namespace tf {
namespace {

// Walks back and forth over the tile row, as an actor would.
class Pacer : public Component {
 public:
  void Update() override {
    x += dir * 0.13f;
    if (x > 9.f || x < 0.f) dir = -dir;
    GetTransform().SetPosition({x, 0.4f, z});
  }
  float x = 0.f, z = 0.f, dir = 1.f;
};

// Casts the four tile rays every frame into hit records it keeps, as a monitor does.
class Looker : public Component {
 public:
  void Update() override {
    const Vec3 dirs[] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};
    for (int i = 0; i < 4; ++i) Physics::Raycast(GetWorld(), GetTransform().Position(), dirs[i], 1.f, 1u << 10, hits[i]);
  }
  RaycastHit hits[4];
};

class Counter : public Component {
 public:
  void OnTriggerEnter(Collider&) override { ++events; }
  void OnTriggerStay(Collider&) override { ++events; }
  void OnTriggerExit(Collider&) override { ++events; }
  long events = 0;
};

TEST(SteadyPhysics, RaycastsAndContactsAllocateNothing) {
  World world;
  for (int x = 0; x < 10; ++x) {
    for (int z = 0; z < 10; ++z) {
      test::AddBox(world, {"tile", {float(x), 0, float(z)}, {1, 0.3f, 1}, true, 10}).GetObject().AddComponent<Counter>();
    }
  }
  for (int i = 0; i < 10; ++i) {
    BoxCollider& walker = test::AddBox(world, {"walker", {0, 0.4f, float(i)}, Vec3{0.2f, 0.6f, 0.2f}, true, 14});
    auto& pacer = walker.GetObject().AddComponent<Pacer>();
    pacer.z = float(i);
    pacer.x = 0.7f * i;
    walker.GetObject().AddComponent<Looker>();
  }
  // Two full laps so that every buffer has met its largest load.
  for (int i = 0; i < 300; ++i) world.Step();
  const long before = CountedAllocations();
  for (int i = 0; i < 300; ++i) world.Step();
  EXPECT_EQ(CountedAllocations() - before, 0);
  long events = 0;
  for (Counter* c : world.FindObjectsOfType<Counter>()) events += c->events;
  EXPECT_GT(events, 0);  // the walkers really did cross tiles
}

}  // namespace
}  // namespace tf
