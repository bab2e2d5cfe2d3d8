// A remembered ray must answer exactly as a fresh one, whatever changed near it since.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/engine_physics/physics_scene.h"

namespace tf {
namespace {

using test::AddBox;

// A floor of tiles each looking up every frame, and a few small movers that walk, switch off,
// change layer, get destroyed and come back at random; every remembered look is compared with
// a plain cast of the same ray, after every change.
TEST(RayMemo, AnswersAsAFreshRayWhateverChanges) {
  World world;
  PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
  std::vector<Vec3> origins;
  for (int x = 0; x < 8; ++x) {
    for (int z = 0; z < 8; ++z) {
      AddBox(world, {"tile", {float(x), 0.f, float(z)}, {1.f, 0.3f, 1.f}, false, 1});
      origins.push_back({float(x), 0.f, float(z)});
    }
  }
  std::vector<RayMemo> memos(origins.size());
  std::vector<BoxCollider*> movers;
  std::mt19937 rng(7);
  auto spot = [&] { return Vec3{float(rng() % 8), 0.4f + 0.1f * float(rng() % 3), float(rng() % 8)}; };
  for (int i = 0; i < 6; ++i) movers.push_back(&AddBox(world, {"mover", spot(), Vec3{0.3f}, i % 2 == 0, 2 + i % 2}));
  const uint32_t mask = (1u << 2) | (1u << 3);

  for (int round = 0; round < 400; ++round) {
    BoxCollider*& m = movers[rng() % movers.size()];
    switch (rng() % 6) {
      case 0: m->GetTransform().SetPosition(spot()); break;
      case 1: m->SetEnabled(!m->Enabled()); break;
      case 2: m->GetObject().SetLayer(m->GetObject().Layer() == 2 ? 3 : 4); break;
      case 3: m->GetObject().SetActive(!m->GetObject().ActiveSelf()); break;
      case 4: m->SetSize(Vec3{0.1f + 0.1f * float(rng() % 4)}); break;
      default:
        world.Destroy(m->GetObject());  // pending until the frame's end: no longer hit
        m = &AddBox(world, {"mover", spot(), Vec3{0.3f}, false, 2});
        break;
    }
    for (size_t i = 0; i < origins.size(); ++i) {
      RaycastHit remembered, fresh;
      const bool a = physics.Raycast(origins[i], {0.f, 1.f, 0.f}, 1.f, mask, remembered, memos[i]);
      const bool b = physics.Raycast(origins[i], {0.f, 1.f, 0.f}, 1.f, mask, fresh);
      ASSERT_EQ(a, b) << "round " << round << " tile " << i;
      ASSERT_EQ(remembered.GetCollider(), fresh.GetCollider()) << "round " << round << " tile " << i;
      ASSERT_EQ(remembered.distance, fresh.distance);
    }
    if (round % 10 == 9) world.Step();  // destructions happen
  }
}

}  // namespace
}  // namespace tf
