/*
 * Pins the camera's conversions between world and screen, its aspect and pixel rectangle, and the
 * choice of the main camera. The parameterised cases send world points to the screen and back
 * through turned orthographic and perspective cameras. The fixture tests use an unrotated
 * orthographic camera, whose expected pixels can be worked out by hand from a starting screen of
 * 1080 x 1920.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace tf {
namespace {

// Subtracts the part of d that runs along the ray and measures what is left, which needs a unit
// direction. The ray counts as an endless line here, so a point behind the origin can also give 0;
// the caller therefore checks the direction against forward separately.
float DistanceToRay(const Ray& r, Vec3 p) {
  const Vec3 d = p - r.origin;
  return glm::length(d - r.direction * glm::dot(d, r.direction));
}

struct CameraCase {
  const char* name;
  bool orthographic;
  Vec3 position;
  Vec3 euler;
  Rect viewport;
};
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

class CameraRoundTripTest : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraRoundTripTest, ScreenPointRayPassesThroughTheWorldPoint) {
  const CameraCase& c = GetParam();
  World world;
  Object& o = world.CreateObject("Camera");
  o.GetTransform().SetPosition(c.position);
  o.GetTransform().SetEulerAngles(c.euler);
  Camera& cam = o.AddComponent<Camera>();
  cam.orthographic = c.orthographic;
  cam.orthographicSize = 12.f;
  cam.rect = c.viewport;
  const Vec3 forward = o.GetTransform().Forward();
  const Vec3 points[] = {{0, 0, 0}, {3, 0.5f, -2}, {-4, 1, 5}, {1, -1, 1}};
  for (const Vec3& p : points) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
    // s.z carries the depth, and the same s goes back into ScreenToWorldPoint below, which could
    // not recover p from x and y alone.
    const Vec3 s = cam.WorldToScreenPoint(p);
    EXPECT_GT(s.z, 0.f) << "in front of the camera";
    const Ray ray = cam.ScreenPointToRay(s);
    EXPECT_LT(DistanceToRay(ray, p), 1e-3f);
    EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
    EXPECT_GT(glm::dot(ray.direction, forward), 0.f);
    // Orthographic rays are parallel, so the direction must equal forward at every screen point,
    // not merely lean towards it.
    if (c.orthographic) {
      EXPECT_LT(glm::length(ray.direction - forward), 1e-5f);
    }
    EXPECT_LT(glm::length(cam.ScreenToWorldPoint(s) - p), 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraRoundTripTest,
    ::testing::Values(
        // The kind of camera the levels use: orthographic, pitched down and turned about y.
        CameraCase{"IsometricOrtho", true, {-10, 14, -10}, {35, 45, 0}, {0, 0, 1, 1}},
        CameraCase{"OrthoInAPhoneViewport", true, {-10, 14, -10}, {35, 45, 0}, {0, 0.09f, 1, 0.82f}},
        CameraCase{"Perspective", false, {0, 3, -12}, {10, 0, 0}, {0, 0, 1, 1}},
        CameraCase{"PerspectiveBarsAtTheSides", false, {2, 5, -9}, {20, -15, 0}, {0.125f, 0, 0.75f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    object.SetTag("MainCamera");
    cam.orthographic = true;
    cam.orthographicSize = 5.f;
  }
  // The order of these members matters: object is created from world and cam from object, before
  // the constructor body uses them.
  World world;
  Object& object = world.CreateObject("Camera");
  Camera& cam = object.AddComponent<Camera>();
};

TEST_F(CameraTest, ScreenAxesFollowTheCamera) {
  // Unrotated, the camera looks along +z: screen right is +x, screen up is +y.
  struct Case {
    Vec3 world;
    Vec3 screen;
  };
  // Size 5 is half the view height, so 10 units cover 1920 pixels, or 192 pixels a unit. Half the
  // width is 5 * 0.5625 = 2.8125 units, and x = 1.40625 lands at 540 + 270 = 810.
  const Case cases[] = {
      {{0, 0, 10}, {540, 960, 10}},
      {{0, 5, 10}, {540, 1920, 10}},
      {{-2.8125f, -5, 3}, {0, 0, 3}},
      {{1.40625f, 0, 1}, {810, 960, 1}},
  };
  for (const Case& c : cases) {
    const Vec3 s = cam.WorldToScreenPoint(c.world);
    EXPECT_LT(glm::length(s - c.screen), 1e-3f) << s.x << "," << s.y << "," << s.z;
  }
  const Ray r = cam.ScreenPointToRay({540, 1920, 0});
  EXPECT_LT(glm::length(r.origin - Vec3{0, 5, cam.nearClipPlane}), 1e-4f);
}

TEST_F(CameraTest, AspectFollowsScreenAndViewport) {
  EXPECT_FLOAT_EQ(cam.Aspect(), 0.5625f);
  cam.rect = {0.25f, 0, 0.5f, 1};
  EXPECT_FLOAT_EQ(cam.Aspect(), 0.28125f);
  world.GetModule<Input>().SetScreen(1920, 1080, 400.f);
  EXPECT_FLOAT_EQ(cam.Aspect(), 0.5f * 1920.f / 1080.f);
  // The rectangle would reach 0.8 + 0.5 = 1.3, so 0.2 of the width remains: 384 of 1920 pixels.
  cam.rect = {0.8f, 0, 0.5f, 1};  // cut at the screen's edge
  EXPECT_FLOAT_EQ(cam.PixelRect().width, 0.2f * 1920.f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
  Object& other = world.CreateObject("Other");
  Camera& second = other.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), &cam);
  cam.SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), nullptr) << "an untagged camera is not the main one";
  other.SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(world), &second);
  other.SetActive(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
  // The camera is switched on again first, so that the null below comes from destroying its object
  // and not from its being disabled.
  cam.SetEnabled(true);
  world.Destroy(object);
  world.Step();
  EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST(CameraMain, NoCameraAtAll) {
  World world;
  EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST_F(CameraTest, DegenerateViewportGivesFiniteResults) {
  // An empty viewport has no width or height to divide by. The values themselves are left open;
  // they must just not be infinite or NaN.
  cam.rect = {0, 0, 0, 0};
  const Ray r = cam.ScreenPointToRay({10, 10, 0});
  const Vec3 s = cam.WorldToScreenPoint({1, 1, 1});
  EXPECT_TRUE(std::isfinite(r.origin.x) && std::isfinite(r.direction.z));
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

}  // namespace
}  // namespace tf
