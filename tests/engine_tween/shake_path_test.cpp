// Position shakes and waypoint paths.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "fakes.h"

namespace tf {
namespace {

using test::Advance;

// Steps shakes and waypoint paths through a World and checks the positions they write. A shake's
// moves are irregular, so its tests look at bounds frame by frame: how far each axis strays, that
// it ends, and that it ends where it began. A path is predictable, so its tests jump to chosen
// times and compare with points worked out by hand. Both parameterised tests take their settings
// from a case struct whose name field becomes the test's suffix.
struct ShakeCase {
  const char* name;
  // Limit for each axis in world units. An axis set to 0 must stay still, within the small slack
  // of the check.
  Vec3 strength;
  float vibrato;
  float randomness;
  bool fadeOut;
  float duration;
};

class Shakes : public ::testing::TestWithParam<ShakeCase> {};

TEST_P(Shakes, StayWithinTheirStrengthAndEndAtTheOrigin) {
  const ShakeCase& c = GetParam();
  World world;
  Object& parent = world.CreateObject("rig");
  Object& camera = world.CreateObject("camera", &parent);
  parent.GetTransform().SetPosition({3.f, 4.f, -2.f});
  camera.GetTransform().SetLocalPosition({0.f, 1.f, 0.f});
  // World position, not local: the rig stands at (3, 4, -2) and the camera one unit above it, so
  // the origin is (3, 5, -2).
  const Vec3 origin = camera.GetTransform().Position();
  bool completed = false;
  Tween t = Tweens::Shake(world, camera, c.duration, c.strength, c.vibrato, c.randomness, c.fadeOut).OnComplete([&] {
    completed = true;
  });
  // Largest distance seen on each axis, so that a shake which stays in bounds by not moving is
  // still caught.
  Vec3 reach{0.f};
  const float step = 1.f / 120.f;
  while (t.IsActive()) {
    world.Step(step);
    const Vec3 offset = camera.GetTransform().Position() - origin;
    for (int axis = 0; axis < 3; ++axis) {
      ASSERT_LE(std::abs(offset[axis]), c.strength[axis] + 1e-4f) << "axis " << axis << " at frame "
                                                                   << world.GetTime().frameCount;
      reach[axis] = std::max(reach[axis], std::abs(offset[axis]));
    }
    // Stops a shake that does not end from hanging the run. At 120 frames a second, 10000 frames
    // are about 83 seconds, far past the longest case of 2 seconds.
    ASSERT_LT(world.GetTime().frameCount, 10000) << "the shake never ended";
  }
  EXPECT_TRUE(completed);
  EXPECT_NEAR(glm::length(camera.GetTransform().Position() - origin), 0.f, 1e-5f);
  for (int axis = 0; axis < 3; ++axis) {
    // Axes without strength are skipped, since they have no movement to show.
    if (c.strength[axis] > 0.f) {
      EXPECT_GT(reach[axis], 0.f) << "axis " << axis << " never moved";
    }
  }
  // Somewhere in the shake it moves by a fair part of its strength.
  EXPECT_GT(glm::length(reach), 0.3f * glm::length(c.strength));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Shakes,
    ::testing::Values(ShakeCase{"Default", {1.f, 1.f, 1.f}, 10.f, 90.f, true, 0.5f},
                      ShakeCase{"OneAxis", {0.5f, 0.f, 0.f}, 10.f, 90.f, true, 1.f},
                      ShakeCase{"UnevenAxesNoFade", {0.2f, 2.f, 0.f}, 20.f, 45.f, false, 0.75f},
                      ShakeCase{"NoRandomness", {1.f, 0.5f, 0.25f}, 8.f, 0.f, true, 1.f},
                      ShakeCase{"FullRandomness", {1.f, 1.f, 1.f}, 30.f, 180.f, false, 2.f},
                      ShakeCase{"TinyVibrato", {1.f, 1.f, 0.f}, 0.1f, 90.f, true, 0.5f}),
    [](const ::testing::TestParamInfo<ShakeCase>& info) { return std::string(info.param.name); });

// Takes the peak distance over the first 30 frames of a 100-frame shake and over those after frame
// 80. The late peak must be under half the early one, which also fails if nothing moves.
TEST(Shakes, FadeOutShrinksTheMovesTowardsTheEnd) {
  World world;
  Object& o = world.CreateObject("o");
  Tween t = Tweens::Shake(world, o, 1.f, {1.f, 1.f, 1.f}, 20.f, 30.f, true);
  float early = 0.f, late = 0.f;
  for (int frame = 1; t.IsActive(); ++frame) {
    world.Step(1.f / 100.f);
    const float d = glm::length(o.GetTransform().Position());
    if (frame <= 30) early = std::max(early, d);
    if (frame > 80) late = std::max(late, d);
  }
  EXPECT_LT(late, early * 0.5f);
}

TEST(Shakes, ANonPositiveDurationMakesNoTweenAndSaysSo) {
  ScopedLogCapture log;
  World world;
  Object& o = world.CreateObject("CameraManager");
  for (float duration : {0.f, -1.f}) {
    // Cleared for each duration, so the count of one line below belongs to that call alone.
    log->Clear();
    EXPECT_FALSE(Tweens::Shake(world, o, duration, {1.f, 1.f, 1.f}).IsActive());
    ASSERT_EQ(log->Lines().size(), 1u);
    EXPECT_NE(log->Lines()[0].text.find("'CameraManager'"), std::string::npos);
  }
  Advance(world, 1.f);
  EXPECT_EQ(o.GetTransform().Position(), Vec3(0.f));
}

// ---- paths ----

struct PathCase {
  const char* name;
  Vec3 start;
  bool relative;
  std::vector<Vec3> waypoints;
  std::vector<std::pair<float, Vec3>> samples;  // (seconds, position) over a 2 s linear path
};

class Paths : public ::testing::TestWithParam<PathCase> {};

TEST_P(Paths, MoveAtASteadySpeedThroughTheWaypoints) {
  const PathCase& c = GetParam();
  World world;
  Object& lift = world.CreateObject("lift");
  lift.GetTransform().SetPosition(c.start);
  bool completed = false;
  Tween t = Tweens::Path(world, lift, c.waypoints, 2.f)
                .SetEase(Ease::Linear)
                .SetRelative(c.relative)
                .OnComplete([&] { completed = true; });
  float now = 0.f;
  for (const auto& [when, where] : c.samples) {
    // Advances by the gap since the last sample, so samples must be listed in rising time, and the
    // last must reach the 2 second end for the completion check.
    Advance(world, when - now);
    now = when;
    EXPECT_NEAR(glm::length(lift.GetTransform().Position() - where), 0.f, 1e-5f) << "at " << when << " s";
  }
  EXPECT_TRUE(completed);
  EXPECT_FALSE(t.IsActive());
}

// In the relative case each waypoint is an offset from the start, not from the waypoint before:
// from (5, 2, 0), offset (1, 0, 1) gives (6, 2, 1).
INSTANTIATE_TEST_SUITE_P(
    Waypoints, Paths,
    ::testing::Values(
        PathCase{"Absolute", {0, 0, 0}, false, {{1, 0, 0}, {1, 0, 1}},
                 {{0.5f, {0.5f, 0, 0}}, {1.f, {1, 0, 0}}, {1.5f, {1, 0, 0.5f}}, {2.f, {1, 0, 1}}}},
        // Three units of which the first is one: a third of the time on the first segment.
        PathCase{"UnequalSegments", {0, 0, 0}, false, {{0, 1, 0}, {0, 1, 2}},
                 {{0.5f, {0, 0.75f, 0}}, {1.f, {0, 1, 0.5f}}, {2.f, {0, 1, 2}}}},
        PathCase{"Relative", {5, 2, 0}, true, {{1, 0, 0}, {1, 0, 1}}, {{1.f, {6, 2, 0}}, {2.f, {6, 2, 1}}}},
        PathCase{"NoWaypointsStaysPut", {1, 1, 1}, false, {}, {{2.f, {1, 1, 1}}}}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// One loop covers two units in a second and shifts the object by (1, 1, 0). At 1.25 s the second
// loop has gone half a unit along x from there, giving (1.5, 1, 0).
TEST(Paths, IncrementalLoopsCarryOnFromTheEnd) {
  World world;
  Object& o = world.CreateObject("o");
  Tweens::Path(world, o, {{1.f, 0.f, 0.f}, {1.f, 1.f, 0.f}}, 1.f)
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Incremental);
  Advance(world, 1.25f);
  EXPECT_NEAR(glm::length(o.GetTransform().Position() - Vec3(1.5f, 1.f, 0.f)), 0.f, 1e-5f);
  Advance(world, 1.f);
  EXPECT_NEAR(glm::length(o.GetTransform().Position() - Vec3(2.f, 2.f, 0.f)), 0.f, 1e-5f);
}

}  // namespace
}  // namespace tf
