// The level camera's set-up: zoom limits, the 9:16 viewport, the tablet rule, the extra unit on
// tall displays, FXAA in place of the stack, and the natural orientation.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/post_process.h"
#include "game/common/singleton_slot.h"
#include "game/presentation/camera_manager.h"
#include "game/presentation/natural_orientation.h"
#include "game/presentation/viewport_handler.h"

namespace tf {
namespace {

// The camera manager is held in a static slot, so every test must begin and end with the slots
// released. Otherwise an instance from one test would keep the next one from taking the slot.
class CameraSetUp : public ::testing::Test {
 protected:
  void SetUp() override { SingletonSlots::ReleaseAll(); }
  void TearDown() override { SingletonSlots::ReleaseAll(); }

  // A camera object as the rig has it, on a screen of this size.
  Camera& MakeCamera(int width, int height, float size = 12.f, float dpi = 400.f, const char* platform = "Linux") {
    // Screen and platform are set before the camera exists, so that components which read them
    // while being created or started already see the test's values.
    world.GetModule<Input>().SetScreen(width, height, dpi);
    world.GetModule<Input>().SetPlatform(platform);
    Object& o = world.CreateObject("Main Camera");
    o.SetTag(Camera::kMainCameraTag);
    Camera& camera = o.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = size;
    return camera;
  }

  // The log is declared before the world and so is destroyed after it, which means that messages
  // from the world's teardown are still captured.
  ScopedLogCapture log;
  World world;
};

// The size is multiplied only while it lies strictly between 8 and 13. The result is not limited,
// so one step may go past a limit, and from then on the size no longer changes.
TEST_F(CameraSetUp, ZoomMultipliesOnlyStrictlyBetweenTheLimitsAndNeverClamps) {
  struct Case {
    float start;
    float first, second;
    float afterFirst, afterSecond;
  };
  // For example, 12 is inside the range, so 12 * 1.1 = 13.2 is accepted. Because 13.2 is above 13,
  // the following factor of 0.9 is ignored, although it would lead back into the range.
  const Case cases[] = {
      {12.f, 1.1f, 0.9f, 13.2f, 13.2f},  // past the upper limit, then frozen
      {8.f, 1.2f, 1.2f, 8.f, 8.f},       // on a limit: never changes
      {13.f, 0.9f, 0.9f, 13.f, 13.f},
      {9.f, 0.5f, 2.f, 4.5f, 4.5f},      // below the lower limit, then frozen
      {10.f, 1.1f, 1.1f, 11.f, 12.1f},
  };
  // Each row gets a world of its own with freshly released slots, so that its manager can take the
  // slot and no size carries over.
  for (const Case& c : cases) {
    SingletonSlots::ReleaseAll();
    World w;
    Object& o = w.CreateObject("Main Camera");
    Camera& camera = o.AddComponent<Camera>();
    camera.orthographicSize = c.start;
    CameraManager& manager = o.AddComponent<CameraManager>();
    w.Step();
    manager.CameraZoom(c.first);
    EXPECT_NEAR(camera.orthographicSize, c.afterFirst, 1e-4f) << "from " << c.start;
    manager.CameraZoom(c.second);
    EXPECT_NEAR(camera.orthographicSize, c.afterSecond, 1e-4f) << "from " << c.start;
  }
}

// The manager's object has no camera component, so the reference stays empty and the zoom has
// nothing to act on.
TEST_F(CameraSetUp, ZoomWithoutACameraDoesNothing) {
  CameraManager& manager = world.CreateObject("NoCamera").AddComponent<CameraManager>();
  world.Step();
  manager.CameraZoom(1.1f);  // must not crash
  EXPECT_EQ(manager.mainCamera.Get(), nullptr);
}

// The two heights lie on either side of the limit: 1920 keeps the size of 12, and 1921 already
// gives 13.
TEST_F(CameraSetUp, ATallDisplayGetsOneMoreUnitOfView) {
  for (int height : {1920, 1921}) {
    SingletonSlots::ReleaseAll();
    World w;
    w.GetModule<Input>().SetScreen(1080, height, 400.f);
    Object& o = w.CreateObject("Main Camera");
    Camera& camera = o.AddComponent<Camera>();
    camera.orthographicSize = 12.f;
    o.AddComponent<CameraManager>();
    w.Step();
    EXPECT_FLOAT_EQ(camera.orthographicSize, height > 1920 ? 13.f : 12.f) << height;
  }
  // The fixture's log captures messages from the short-lived worlds of the loop as well.
  EXPECT_TRUE(log->Contains("Current resolution height: 1921"));
}

// The effects are added before the manager because it looks for them while being created. The
// checks follow without a step, so the swap has to be complete when AddComponent returns.
TEST_F(CameraSetUp, CreationAsksForDepthAndSwapsTheStackForFxaa) {
  Camera& camera = MakeCamera(1080, 1920);
  Object& o = camera.GetObject();
  FxaaEffect& fxaa = o.AddComponent<FxaaEffect>();
  fxaa.SetEnabled(false);
  PostProcessLayer& layer = o.AddComponent<PostProcessLayer>();
  CameraManager& manager = o.AddComponent<CameraManager>();
  EXPECT_EQ(camera.depthTextureMode, DepthTextureMode::Depth);
  EXPECT_TRUE(manager.useFxaaInsteadPpStack);
  EXPECT_TRUE(fxaa.Enabled());
  EXPECT_FALSE(layer.Enabled());
  EXPECT_TRUE(log->Contains("Android build AA set to FXAA"));
  // A second manager stays but does not take the slot.
  world.CreateObject("Second").AddComponent<CameraManager>();
  // The step gives the second manager the chance to remove itself, and it must not, unlike the
  // run-wide singletons.
  world.Step();
  EXPECT_EQ(CameraManager::Instance(), &manager);
  EXPECT_NE(world.Find("Second"), nullptr);
}

// The two calls differ only in the first argument, the duration. At zero the result is empty, so a
// caller has to test it before using it.
TEST_F(CameraSetUp, AShakeWithoutDurationMakesNoTween) {
  Object& o = world.CreateObject("Shaken");
  EXPECT_FALSE(CameraShaker::Shake(CameraManager::ShakeData(0.f, 0.f, false, Vec3{1.f}, 10, 0, 90.f), o));
  EXPECT_TRUE(CameraShaker::Shake(CameraManager::ShakeData(0.5f, 0.f, false, Vec3{1.f}, 10, 0, 90.f), o));
}

TEST_F(CameraSetUp, PhonesGetACentred916AreaTabletsTheWholeScreen) {
  struct Case {
    int width, height;
    float dpi;
    const char* platform;
    Rect expected;
  };
  // The area is the largest centred 9:16 rectangle, as fractions of the screen. For 1080x2340 the
  // height is 1080 * 16 / 9 = 1920, or 0.8205 of the screen, and half of the rest, 0.0897, lies
  // below it. For 1536x2048 the width is 1152, or 0.75, with 0.125 on each side. That screen's
  // diagonal is 2560 pixels, which makes 5 inches at 512 dpi and 10 at 256.
  const Case cases[] = {
      {1080, 1920, 400.f, "Android", {0.f, 0.f, 1.f, 1.f}},
      {1080, 2340, 400.f, "Android", {0.f, 0.0897f, 1.f, 0.8205f}},
      {1536, 2048, 512.f, "Android", {0.125f, 0.f, 0.75f, 1.f}},       // 5 inches: a phone
      {1536, 2048, 256.f, "Android", {0.f, 0.f, 1.f, 1.f}},            // 10 inches: a tablet
      {1536, 2048, 0.f, "Android", {0.f, 0.f, 1.f, 1.f}},              // no density: a tablet
      {1536, 2048, 256.f, "Linux", {0.125f, 0.f, 0.75f, 1.f}},         // a desktop is never one
      {1920, 1080, 96.f, "Linux", {0.3418f, 0.f, 0.3164f, 1.f}},       // landscape: bars left and right
  };
  for (const Case& c : cases) {
    SingletonSlots::ReleaseAll();
    World w;
    w.GetModule<Input>().SetScreen(c.width, c.height, c.dpi);
    w.GetModule<Input>().SetPlatform(c.platform);
    Object& o = w.CreateObject("Main Camera");
    o.SetTag(Camera::kMainCameraTag);
    Camera& camera = o.AddComponent<Camera>();
    o.AddComponent<ViewportHandler>();
    w.Step();
    // The label names the row in a failure message, since all rows share the same four checks.
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.platform;
    EXPECT_NEAR(camera.rect.x, c.expected.x, 1e-3f) << what;
    EXPECT_NEAR(camera.rect.y, c.expected.y, 1e-3f) << what;
    EXPECT_NEAR(camera.rect.width, c.expected.width, 1e-3f) << what;
    EXPECT_NEAR(camera.rect.height, c.expected.height, 1e-3f) << what;
  }
  EXPECT_TRUE(log->Contains("Resolution: 1080/2340"));
  // 0.5625 is 9 / 16, the aspect of the 1080x1920 row.
  EXPECT_TRUE(log->Contains("Aspect: 0.5625"));
}

// Platform, pixel size and diagonal must all agree. 799 fails and 800 passes at nearly the same 18
// inches, and with a density of 0 no diagonal can be worked out, so a large enough mobile screen
// counts as a tablet.
TEST(TabletRule, SmallScreensAndDesktopsAreNeverTablets) {
  EXPECT_FALSE(ViewportHandler::IsTablet(799.f, 400.f, 50.f, "Android"));  // 18 inches but 799 px
  EXPECT_TRUE(ViewportHandler::IsTablet(800.f, 400.f, 50.f, "Android"));
  EXPECT_TRUE(ViewportHandler::IsTablet(800.f, 1200.f, 0.f, "iOS"));
  EXPECT_FALSE(ViewportHandler::IsTablet(800.f, 1200.f, 0.f, "Linux"));
  EXPECT_FALSE(ViewportHandler::IsTablet(1080.f, 1920.f, 400.f, "Android"));  // 5.5 inches
}

TEST(NaturalOrientationRule, LandscapeWhenTheTurnAndTheOrientationDisagree) {
  using N = NaturalOrientation;
  struct Case {
    int32_t rotation, orientation, expected;
  };
  // Unturned or upside down, the current orientation is the natural one; turned by a quarter, it
  // is the opposite. So a portrait reading at 90 degrees means a device that is naturally
  // landscape. An undefined orientation at a quarter turn falls back to portrait.
  const Case cases[] = {
      {N::ROTATION_0, N::ORIENTATION_PORTRAIT, N::PORTRAIT},
      {N::ROTATION_0, N::ORIENTATION_LANDSCAPE, N::LANDSCAPE},
      {N::ROTATION_180, N::ORIENTATION_LANDSCAPE, N::LANDSCAPE},
      {N::ROTATION_90, N::ORIENTATION_PORTRAIT, N::LANDSCAPE},
      {N::ROTATION_270, N::ORIENTATION_LANDSCAPE, N::PORTRAIT},
      {N::ROTATION_90, N::ORIENTATION_UNDEFINED, N::PORTRAIT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(N::DefaultOrientationFor(c.rotation, c.orientation), c.expected) << c.rotation << "/" << c.orientation;
  }
}

// Only the rotation query throws; the other one answers normally, so the exception can come from a
// single place.
struct FailingDisplay final : DisplayQuery {
  int DisplayRotation() override { throw std::runtime_error("no display"); }
  int ConfigurationOrientation() override { return 1; }
};

TEST(NaturalOrientationQuery, ADesktopAnswersFromItsDisplayAndAFailureIsPassedOn) {
  World world;
  world.GetModule<Input>().SetScreen(1920, 1080, 96.f);
  NaturalOrientation& n = world.CreateObject("Orientation").AddComponent<NaturalOrientation>();
  EXPECT_EQ(n.GetDeviceDefaultOrientation(), NaturalOrientation::LANDSCAPE);
  // The same component is asked again after the screen changed, so its answer must follow the
  // current screen and not the earlier result.
  world.GetModule<Input>().SetScreen(1080, 1920, 96.f);
  EXPECT_EQ(n.GetDeviceDefaultOrientation(), NaturalOrientation::PORTRAIT);

  FailingDisplay failing;
  world.GetModule<Input>().SetDisplayQuery(&failing);
  NaturalOrientation& fresh = world.CreateObject("Fresh").AddComponent<NaturalOrientation>();
  // The failure reaches the caller as the same exception type and is not turned into a default
  // orientation.
  EXPECT_THROW(fresh.GetDeviceDefaultOrientation(), std::runtime_error);
  // The input module holds a plain pointer to the local object, which is destroyed before the
  // world, so the pointer is cleared first.
  world.GetModule<Input>().SetDisplayQuery(nullptr);
}

}  // namespace
}  // namespace tf
