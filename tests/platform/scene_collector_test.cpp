// What the renderer is given from a world, before any GL: characters as figures standing on
// their tiles, meshes grouped by primitive, particles living and dying with their systems.
#ifdef TILEFALL_HAS_PLATFORM
#include "platform/render/scene_collector.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/data/project.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace tf::platform::test {
namespace {

// Builds small worlds and inspects the draw list that SceneCollector makes of them. Character,
// Tile and Sparks add objects, Collect fills the list once, and Frames alternates world steps with
// collections. Each test has its own world, collector and list, but the project settings are
// shared by the whole program, so SetUp applies them and TearDown puts the defaults back. The
// collector has to live through a whole test because particles carry over from one collection to
// the next.
class Collected : public ::testing::Test {
 protected:
  // Figures stand on the project's ground layers.
  void SetUp() override {
    ContentErrors errors;
    // Layer 11 is left out on purpose, so that a tile on it can show that only ground layers are
    // stood on.
    auto project = ParseProject(R"({"layers": {"10": "Floor", "12": "Ledge"}, "groundLayers": ["Floor", "Ledge"]})",
                                "project.json", errors);
    ASSERT_TRUE(project) << ::testing::PrintToString(errors.Lines());
    ApplyProject(*project);
  }
  void TearDown() override { ApplyProject(ProjectSettings::Defaults()); }

  Object& Character(Vec3 at, const char* avatar, bool withRenderer) {
    Object& o = world.CreateObject("Character");
    o.GetTransform().SetPosition(at);
    o.AddComponent<Animator>().SetAvatar(avatar);
    if (withRenderer) o.AddComponent<MeshRenderer>().color = {0.1f, 0.8f, 0.2f, 1.f};
    return o;
  }
  Object& Tile(Vec3 at, int layer = 10) {  // 10 is "Floor", a ground layer
    Object& o = world.CreateObject("Tile");
    o.SetLayer(layer);
    o.GetTransform().SetPosition(at);
    // Only a collider and no renderer, so tiles hold figures up without adding instances to the
    // counts. The box is 0.2 tall, which puts its top 0.1 above the tile's position.
    o.AddComponent<BoxCollider>().size = {1.f, 0.2f, 1.f};
    return o;
  }
  ParticleSystem& Sparks(Vec3 at) {
    Object& o = world.CreateObject("Sparks");
    o.GetTransform().SetPosition(at);
    ParticleSystem& p = o.AddComponent<ParticleSystem>();
    // 30 a second for half a second each keeps about 15 particles alive.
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
      // Particles age by the step given here, so it has to be the world's own frame time for them
      // to keep pace with the game.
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
  // The tops lie at 0.1, -1.9 and 0.1. The falling case at height 5 is thus 6.9 above its tile,
  // too far to be set down on it.
  Tile({0, 0, 0});  // top at 0.1
  Tile({3, -2, 0});
  Tile({8, 0, 0}, 11);  // no ground layer: not stood on
  struct Case {
    Vec3 at;
    float feet;
  } cases[] = {
      {{0, 0.267f, 0}, 0.1f},  // hovering a little over its tile: set down on it
      {{0, 0.f, 0}, 0.1f},     // sunk into it: lifted onto it
      {{3, 5.f, 0}, 5.f},      // far above any tile (falling): where it is
      {{8, 0.2f, 0}, 0.2f},    // nothing of the ground below
      {{12, 0.3f, 0}, 0.3f},   // no tile at all
  };
  for (const Case& c : cases) {
    Object& o = Character(c.at, "Male", false);
    world.Step();
    Collect();
    ASSERT_EQ(list.shadows.size(), 1u);
    EXPECT_NEAR(list.shadows[0].centre.y, c.feet, 0.01f) << c.at.x << ", " << c.at.y;
    world.Destroy(o);
    // The figure must be gone before the next case, or there would be two shadows and shadows[0]
    // could belong to the old one.
    world.FlushDestroyed();
  }
}

// The pose comes from the state's "pose" and "mirrored", whatever the state is called.
TEST_F(Collected, FigureShowsThePoseItsStateNames) {
  auto controller = LoadAnimatorController(R"({"layers": [{"states": [
      {"name": "Stand"}, {"name": "Crouch", "pose": "Kneeling"}, {"name": "Step", "pose": "Walking", "mirrored": true},
      {"name": "KneelWalkMirror"}]}]})", "poses.json");
  ASSERT_TRUE(controller) << controller.ErrorText();
  Animator& a = *Character({0, 0, 0}, "Male", false).GetComponent<Animator>();
  a.SetController(controller.controller);
  // The torso's height and the first leg's forward swing, as drawn.
  auto drawn = [&](const char* state) {
    // Starts a quarter of the way through the state, the same phase that expectedTorso passes to
    // JointsFor. The world is not stepped in between, so the pose cannot move on before it is
    // collected.
    a.Play(state, 0, 0.25f);
    Collect();
    const auto& cubes = list.opaque[size_t(MeshIndex(PrimitiveMesh::Cube))];
    EXPECT_EQ(cubes.size(), 1u) << state;
    // Column 3 of the matrix is the translation. The character stands at the origin with no tile
    // below, so this height can be compared directly with the figure's local one.
    return cubes.empty() ? 0.f : cubes[0].model[3].y;
  };
  auto expectedTorso = [](FigurePose pose, bool mirrored) {
    std::vector<BodyPart> parts;
    BuildFigure(JointsFor(pose, 0.25f, mirrored), StyleForAvatar("Male", FigureStyle{}.shirt), parts);
    for (const BodyPart& p : parts) {
      if (p.mesh == PrimitiveMesh::Cube) return p.local[3].y;
    }
    return 0.f;
  };
  EXPECT_NEAR(drawn("Stand"), expectedTorso(FigurePose::Idle, false), 1e-4f);
  EXPECT_NEAR(drawn("Crouch"), expectedTorso(FigurePose::Kneeling, false), 1e-4f);
  EXPECT_LT(drawn("Crouch"), drawn("Stand") - 0.05f) << "kneeling sinks the body";
  EXPECT_NEAR(drawn("KneelWalkMirror"), expectedTorso(FigurePose::Idle, false), 1e-4f) << "a name alone poses nothing";
  std::vector<BodyPart> step, mirroredStep;
  BuildFigure(JointsFor(FigurePose::Walking, 0.25f, true), StyleForAvatar("Male", FigureStyle{}.shirt), mirroredStep);
  BuildFigure(JointsFor(FigurePose::Walking, 0.25f, false), StyleForAvatar("Male", FigureStyle{}.shirt), step);
  a.Play("Step", 0, 0.25f);
  Collect();
  const auto& capsules = list.opaque[size_t(MeshIndex(PrimitiveMesh::Capsule))];
  // Finds the figure's first capsule in the order BuildFigure emits parts. Comparing it with
  // capsules[0] holds only while the collector adds parts in that same order.
  size_t firstCapsule = 0;
  while (firstCapsule < mirroredStep.size() && mirroredStep[firstCapsule].mesh != PrimitiveMesh::Capsule) ++firstCapsule;
  ASSERT_FALSE(capsules.empty());
  ASSERT_LT(firstCapsule, mirroredStep.size());
  EXPECT_NEAR(capsules[0].model[3].z, mirroredStep[firstCapsule].local[3].z, 1e-4f) << "the mirrored stride";
  // Shows that the check above can fail: if both strides had the same z at this phase, ignoring
  // "mirrored" would go unnoticed.
  EXPECT_GT(std::abs(step[firstCapsule].local[3].z - mirroredStep[firstCapsule].local[3].z), 0.01f);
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
  // Reads the first bucket directly, so the renderer's default mesh has to be the one with index
  // 0.
  const MeshInstance& m = list.opaque[0][0];
  EXPECT_NEAR(m.shape.y, 0.1f, 1e-5f);
  // The bevel may take at most a quarter of the thinnest side: 0.1 / 4 = 0.025, which leaves 0.05
  // of flat side between the two rims.
  EXPECT_LE(m.shape.w, 0.025f + 1e-6f);
}

TEST_F(Collected, ParticlesComeWhileTheSystemPlaysAndFadeAfterItStops) {
  ParticleSystem& p = Sparks({0, 1, 0});
  Frames(30);
  const size_t live = list.points.size();
  EXPECT_GT(live, 5u);
  // The limit is 30 * 0.5 = 15, plus 2 for particles born or dying at the edge of a frame.
  EXPECT_LE(live, size_t(30.f * 0.5f) + 2) << "no more than the rate over the lifetime";
  for (const PointSprite& s : list.points) {
    EXPECT_GE(s.position.y, 1.f) << "they rise";
    EXPECT_EQ(s.color.r, 1.f);
    EXPECT_EQ(s.color.g, 0.f);
  }
  EXPECT_EQ(list.InstanceCount(), 0u) << "the system's renderer colours its particles and draws nothing itself";
  p.Stop();
  // Stopping ends the emission but lets living particles finish, so these frames have to outlast
  // the 0.5 second lifetime. At 60 frames a second, 40 of them take 0.67 seconds.
  Frames(40);
  EXPECT_TRUE(list.points.empty());
  p.Play();
  Frames(10);
  EXPECT_FALSE(list.points.empty());
  world.Destroy(p.GetObject());
  Frames(1);
  EXPECT_TRUE(list.points.empty());
  // The collector keeps state for each system, and must drop it once the system's object is
  // destroyed.
  EXPECT_EQ(collector.Particles().SystemCount(), 0u);
}

TEST_F(Collected, LookingAgainWithoutAStepLeavesTheParticlesWhereTheyAre) {
  Sparks({0, 0, 0});
  Frames(20);
  // A copy, because the next collection refills the list.
  const std::vector<PointSprite> before = list.points;
  Collect(0.f);
  ASSERT_EQ(list.points.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(list.points[i].position, before[i].position);
}

TEST_F(Collected, InactiveAndSwitchedOffThingsAreLeftOut) {
  Character({0, 0, 0}, "Male", true).SetActive(false);
  // Only the renderer is off here, while the object and its animator stay on. That alone must hide
  // the figure and its shadow.
  Character({1, 0, 0}, "Male", true).GetComponent<MeshRenderer>()->SetEnabled(false);
  Sparks({2, 0, 0}).SetEnabled(false);
  Frames(10);
  EXPECT_EQ(list.InstanceCount(), 0u) << "and a switched-off system's renderer draws no cube";
  EXPECT_TRUE(list.points.empty());
  EXPECT_TRUE(list.shadows.empty());
}

TEST_F(Collected, CharacterWhoseAnimatorIsOffStillShows) {
  // With no renderer to switch it off, the figure is drawn even though its animator is disabled:
  // the animator being off does not hide the character.
  Character({0, 0, 0}, "Male", false).GetComponent<Animator>()->SetEnabled(false);
  Collect();
  EXPECT_GT(list.InstanceCount(), 10u);
  EXPECT_EQ(list.shadows.size(), 1u);
}

}  // namespace
}  // namespace tf::platform::test
#endif
