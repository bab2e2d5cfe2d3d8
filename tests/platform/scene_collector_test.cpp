// What the renderer is given from a world, before any GL: characters as figures standing on
// their tiles, meshes grouped by primitive, particles living and dying with their systems.
#ifdef TILEFALL_HAS_PLATFORM
#include "platform/render/scene_collector.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace tf::platform::test {
namespace {

class Collected : public ::testing::Test {
 protected:
  Object& Character(Vec3 at, const char* avatar, bool withRenderer) {
    Object& o = world.CreateObject("Character");
    o.GetTransform().SetPosition(at);
    o.AddComponent<Animator>().SetAvatar(avatar);
    if (withRenderer) o.AddComponent<MeshRenderer>().color = {0.1f, 0.8f, 0.2f, 1.f};
    return o;
  }
  Object& Tile(Vec3 at) {
    Object& o = world.CreateObject("Tile");
    o.SetLayer(10);  // "Tile"
    o.GetTransform().SetPosition(at);
    o.AddComponent<BoxCollider>().size = {1.f, 0.2f, 1.f};
    return o;
  }
  ParticleSystem& Sparks(Vec3 at) {
    Object& o = world.CreateObject("Sparks");
    o.GetTransform().SetPosition(at);
    ParticleSystem& p = o.AddComponent<ParticleSystem>();
    p.emissionRateMultiplier = 30.f;
    p.startLifetime = 0.5f;
    o.AddComponent<MeshRenderer>().color = {1.f, 0.f, 1.f, 1.f};
    return p;
  }
  void Collect(float step = 1.f / 60.f) { collector.Collect(world, list, step); }
  size_t Count(PrimitiveMesh m) const { return list.opaque[size_t(MeshIndex(m))].size(); }
  // Runs frames the way the front end does: the world's frame, then the collection.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.Step();
      Collect(world.GetTime().deltaTime);
    }
  }

  World world;
  SceneCollector collector;
  SceneDrawList list;
};

TEST_F(Collected, CharacterIsAFigureInItsRenderersColourWithAShadow) {
  Character({0, 0, 0}, "Male", true);
  Collect();
  EXPECT_EQ(Count(PrimitiveMesh::Cube), 1u) << "the torso only: the renderer's cube is not drawn";
  EXPECT_GE(Count(PrimitiveMesh::Capsule), 6u) << "legs and arms";
  EXPECT_EQ(list.opaque[size_t(MeshIndex(PrimitiveMesh::Cube))][0].color, (Color{0.1f, 0.8f, 0.2f, 1.f}));
  ASSERT_EQ(list.shadows.size(), 1u);
  EXPECT_NEAR(list.shadows[0].centre.y, 0.f, 0.01f);
}

TEST_F(Collected, AnimatorWithoutAvatarLeavesItsObjectAPlainMesh) {
  Character({0, 0, 0}, "", true);
  Collect();
  EXPECT_EQ(list.InstanceCount(), 1u);
  EXPECT_TRUE(list.shadows.empty());
}

TEST_F(Collected, FigureStandsOnTheTileBelowIt) {
  Tile({0, 0, 0});  // top at 0.1
  Tile({3, -2, 0});
  struct Case {
    Vec3 at;
    float feet;
  } cases[] = {
      {{0, 0.267f, 0}, 0.1f},  // hovering a little over its tile: set down on it
      {{0, 0.f, 0}, 0.1f},     // sunk into it: lifted onto it
      {{3, 5.f, 0}, 5.f},      // far above any tile (falling): where it is
      {{8, 0.2f, 0}, 0.2f},    // no tile at all
  };
  for (const Case& c : cases) {
    Object& o = Character(c.at, "Male", false);
    world.Step();
    Collect();
    ASSERT_EQ(list.shadows.size(), 1u);
    EXPECT_NEAR(list.shadows[0].centre.y, c.feet, 0.01f) << c.at.x << ", " << c.at.y;
    world.Destroy(o);
    world.FlushDestroyed();
  }
}

TEST_F(Collected, SeeThroughAndOpaqueInstancesGoToTheirOwnPass) {
  Object& a = world.CreateObject("A");
  a.AddComponent<MeshRenderer>().color = {1, 1, 1, 0.4f};
  Object& b = world.CreateObject("B");
  b.AddComponent<MeshRenderer>().mesh = PrimitiveMesh::Torus;
  Collect();
  EXPECT_EQ(list.transparent[size_t(MeshIndex(PrimitiveMesh::Cube))].size(), 1u);
  EXPECT_EQ(Count(PrimitiveMesh::Torus), 1u);
}

TEST_F(Collected, ScaledCubeKeepsItsBevelThinnerThanItself) {
  Object& o = world.CreateObject("Tile");
  o.GetTransform().SetLocalScale({1.f, 0.1f, 1.f});
  o.AddComponent<MeshRenderer>();
  Collect();
  const MeshInstance& m = list.opaque[0][0];
  EXPECT_NEAR(m.shape.y, 0.1f, 1e-5f);
  EXPECT_LE(m.shape.w, 0.025f + 1e-6f);
}

TEST_F(Collected, ParticlesComeWhileTheSystemPlaysAndFadeAfterItStops) {
  ParticleSystem& p = Sparks({0, 1, 0});
  Frames(30);
  const size_t live = list.points.size();
  EXPECT_GT(live, 5u);
  EXPECT_LE(live, size_t(30.f * 0.5f) + 2) << "no more than the rate over the lifetime";
  for (const PointSprite& s : list.points) {
    EXPECT_GE(s.position.y, 1.f) << "they rise";
    EXPECT_EQ(s.color.r, 1.f);
    EXPECT_EQ(s.color.g, 0.f);
  }
  EXPECT_EQ(list.InstanceCount(), 0u) << "the system's renderer colours its particles and draws nothing itself";
  p.Stop();
  Frames(40);
  EXPECT_TRUE(list.points.empty());
  p.Play();
  Frames(10);
  EXPECT_FALSE(list.points.empty());
  world.Destroy(p.GetObject());
  Frames(1);
  EXPECT_TRUE(list.points.empty());
  EXPECT_EQ(collector.Particles().SystemCount(), 0u);
}

TEST_F(Collected, LookingAgainWithoutAStepLeavesTheParticlesWhereTheyAre) {
  Sparks({0, 0, 0});
  Frames(20);
  const std::vector<PointSprite> before = list.points;
  Collect(0.f);
  ASSERT_EQ(list.points.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(list.points[i].position, before[i].position);
}

TEST_F(Collected, InactiveAndSwitchedOffThingsAreLeftOut) {
  Character({0, 0, 0}, "Male", true).SetActive(false);
  Character({1, 0, 0}, "Male", true).GetComponent<MeshRenderer>()->SetEnabled(false);
  Sparks({2, 0, 0}).SetEnabled(false);
  Frames(10);
  EXPECT_EQ(list.InstanceCount(), 0u) << "and a switched-off system's renderer draws no cube";
  EXPECT_TRUE(list.points.empty());
  EXPECT_TRUE(list.shadows.empty());
}

TEST_F(Collected, CharacterWhoseAnimatorIsOffStillShows) {
  Character({0, 0, 0}, "Male", false).GetComponent<Animator>()->SetEnabled(false);
  Collect();
  EXPECT_GT(list.InstanceCount(), 10u);
  EXPECT_EQ(list.shadows.size(), 1u);
}

}  // namespace
}  // namespace tf::platform::test
#endif
