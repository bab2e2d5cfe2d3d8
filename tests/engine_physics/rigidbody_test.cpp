/*
 * Checks how a Rigidbody falls, when it is destroyed and how its mass is limited. Motion is
 * compared with the closed formulas for free fall from rest, using the world's fixed step as the
 * time unit, so the tests hold for whatever step and gravity the engine defines. The kill height
 * test turns the same formula round to predict the frame in which the rock must vanish.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/rigidbody.h"
#include "physics_scene.h"

namespace tf {
namespace {

constexpr float kMax = std::numeric_limits<float>::max();

struct FallCase {
  const char* name;
  bool useGravity;
  bool isKinematic;
  bool falls;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the bytes of the struct.
void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }

class BodyRelease : public ::testing::TestWithParam<FallCase> {};

TEST_P(BodyRelease, FallsOnlyWithGravityAndNotKinematic) {
  const FallCase& c = GetParam();
  World world;
  Object& rock = world.CreateObject("rock");
  rock.GetTransform().SetPosition({1, 2, 3});
  auto& body = rock.AddComponent<Rigidbody>();
  body.useGravity = c.useGravity;
  body.isKinematic = c.isKinematic;
  const int frames = 30;
  for (int i = 0; i < frames; ++i) world.Step();
  const float t = frames * world.GetTime().fixedStep;
  // This is the exact parabola after 30 steps. An integrator that updates the speed and then adds
  // speed times step would land 0.5 * kGravity * t * fixedStep too low.
  const float expectedY = c.falls ? 2.f - 0.5f * PhysicsWorld::kGravity * t * t : 2.f;
  EXPECT_NEAR(rock.GetTransform().Position().y, expectedY, 1e-3f);
  EXPECT_FLOAT_EQ(rock.GetTransform().Position().x, 1.f);
  EXPECT_FLOAT_EQ(rock.GetTransform().Position().z, 3.f);
  EXPECT_NEAR(body.Velocity().y, c.falls ? -PhysicsWorld::kGravity * t : 0.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Physics, BodyRelease,
                         ::testing::Values(FallCase{"Released", true, false, true},
                                           FallCase{"KinematicByDefault", true, true, false},
                                           FallCase{"GravityOff", false, false, false},
                                           FallCase{"KinematicWithoutGravity", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, DefaultsToKinematicWithUnitMass) {
  World world;
  auto& body = world.CreateObject("b").AddComponent<Rigidbody>();
  EXPECT_TRUE(body.isKinematic);
  EXPECT_FALSE(body.Falling());
  EXPECT_FLOAT_EQ(body.mass, 1.f);
}

// A rock on a tile: gravity switched on (as a tile does when it lets go), it falls through
// everything and is destroyed once below the kill height; its collider stops being hit.
TEST(Rigidbody, ReleasedRockFallsAndIsDestroyedBelowTheKillHeight) {
  struct Case {
    float killHeight;
    float startY;
  };
  // The fall heights are 20.5, 3.5 and 5 units; the last case has a kill height above the origin,
  // so the limit cannot be tied to negative y.
  for (const Case& c : {Case{-20.f, 0.5f}, Case{-3.f, 0.5f}, Case{5.f, 10.f}}) {
    World world;
    PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
    EXPECT_EQ(physics.KillHeight(), PhysicsWorld::kDefaultKillHeight);
    physics.SetKillHeight(c.killHeight);
    // The tile's top is at startY - 0.75 and the rock's underside at startY - 0.4, so they start
    // apart and the rock has to pass through the tile on its way down.
    test::AddBox(world, {"tile", {0, c.startY - 1.f, 0}, {1, 0.5f, 1}, true, 10});
    BoxCollider& rockBox = test::AddBox(world, {"rock", {0, c.startY, 0}, Vec3{0.8f}, false, 8});
    Object& rock = rockBox.GetObject();
    auto& body = rock.AddComponent<Rigidbody>();
    body.isKinematic = false;
    body.useGravity = false;
    Handle<Object> handle(&rock);
    // With gravity off a body that is not kinematic must hover without gaining speed; the frame
    // prediction below assumes a fall from rest.
    for (int i = 0; i < 10; ++i) world.Step();
    ASSERT_FLOAT_EQ(rock.GetTransform().Position().y, c.startY);

    body.useGravity = true;
    const float fallHeight = c.startY - c.killHeight;
    const float dt = world.GetTime().fixedStep;
    // The first frame whose position ends below the kill height.
    const int lastFrame = static_cast<int>(std::ceil(std::sqrt(2.f * fallHeight / PhysicsWorld::kGravity) / dt));
    // Runs lastFrame - 2 steps, so the rock must still exist afterwards. The two steps further
    // down complete lastFrame, by which time it must be gone.
    for (int i = 1; i < lastFrame - 1; ++i) world.Step();
    ASSERT_TRUE(handle) << "destroyed too early, kill height " << c.killHeight;
    RaycastHit hit;
    const float y = rock.GetTransform().Position().y;
    // The ray starts 5 above the rock and looks only at layer 8, so the tile on layer 10 cannot be
    // hit in its place.
    EXPECT_TRUE(Physics::Raycast(world, {0, y + 5.f, 0}, {0, -1, 0}, 10.f, 1u << 8, hit));
    world.Step();
    world.Step();
    EXPECT_FALSE(handle) << "kill height " << c.killHeight;
    EXPECT_FALSE(Physics::Raycast(world, {0, y + 5.f, 0}, {0, -1, 0}, Physics::kInfinity, 1u << 8, hit));
  }
}

TEST(Rigidbody, MassMultiplicationSaturates) {
  struct Case {
    float start, factor, expected;
  };
  // Overflow and an infinite factor stop at the largest finite float, NaN leaves the mass as it
  // was, and zero or a negative factor ends at kMinMass. For example 2 x kMax would be infinite in
  // plain float arithmetic but has to give kMax.
  const Case cases[] = {
      {1.f, kMax, kMax},
      {2.f, kMax, kMax},
      {kMax, kMax, kMax},
      {kMax, 3.4028235e38f, kMax},
      {1.f, std::numeric_limits<float>::infinity(), kMax},
      {3.f, 2.f, 6.f},
      {0.5f, 0.5f, 0.25f},
      {1.f, std::nanf(""), 1.f},
      {1.f, 0.f, Rigidbody::kMinMass},
      {1.f, -5.f, Rigidbody::kMinMass},
  };
  for (const Case& c : cases) {
    World world;
    auto& body = world.CreateObject("rock").AddComponent<Rigidbody>();
    body.SetMass(c.start);
    body.MultiplyMass(c.factor);
    EXPECT_EQ(body.mass, c.expected) << c.start << " x " << c.factor;
    EXPECT_TRUE(std::isfinite(body.mass));
  }
}

}  // namespace
}  // namespace tf
