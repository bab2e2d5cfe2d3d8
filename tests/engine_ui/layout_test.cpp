#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace tf {
namespace {

::testing::AssertionResult Near(const Rect& a, const Rect& b) {
  const float eps = 0.01f;
  if (std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.width - b.width) < eps &&
      std::abs(a.height - b.height) < eps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got " << a.x << "," << a.y << " " << a.width << "x" << a.height
                                       << ", want " << b.x << "," << b.y << " " << b.width << "x" << b.height;
}

// A canvas scaled to a 1080 x 1920 reference (matching the width), with a corner button, a
// stretched panel inset from the edges, and a label centred in the panel's upper half.
class LayoutTest : public ::testing::Test {
 protected:
  LayoutTest() {
    Object& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    scaler = &canvasObject.AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;

    corner = &Element("Corner", &canvasObject, {1, 0}, {1, 0}, {1, 0}, {200, 100}, {-20, 20});
    panel = &Element("Panel", &canvasObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0});
    label = &Element("Label", &panel->GetObject(), {0.5f, 0.5f}, {0.5f, 1}, {0.5f, 0.5f}, {300, 0}, {0, 10});
  }

  RectTransform& Element(const char* name, Object* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 size, Vec2 pos) {
    RectTransform& rt = world.CreateObject(name, parent).AddComponent<RectTransform>();
    rt.anchorMin = aMin;
    rt.anchorMax = aMax;
    rt.pivot = pivot;
    rt.sizeDelta = size;
    rt.anchoredPosition = pos;
    return rt;
  }

  World world;
  CanvasScaler* scaler;
  RectTransform* corner;
  RectTransform* panel;
  RectTransform* label;
};

struct LayoutCase {
  Vec2 screen;
  float scale;
  Rect corner, panel, label;
};

TEST_F(LayoutTest, TwoScreenSizes) {
  const LayoutCase cases[] = {
      // The reference screen: one unit is one pixel.
      {{1080, 1920}, 1.f, {860, 20, 200, 100}, {20, 20, 1040, 1880}, {390, 970, 300, 940}},
      // Twice the reference width: every unit is two pixels.
      {{2160, 3840}, 2.f, {1720, 40, 400, 200}, {40, 40, 2080, 3760}, {780, 1940, 600, 1880}},
      // Wider than the reference aspect, same width: the height stretches, units stay pixels.
      {{1080, 2400}, 1.f, {860, 20, 200, 100}, {20, 20, 1040, 2360}, {390, 1210, 300, 1180}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    EXPECT_FLOAT_EQ(scaler->ScaleFactorFor(c.screen), c.scale);
    EXPECT_TRUE(Near(corner->ScreenRect(c.screen), c.corner));
    EXPECT_TRUE(Near(panel->ScreenRect(c.screen), c.panel));
    EXPECT_TRUE(Near(label->ScreenRect(c.screen), c.label));
  }
}

TEST_F(LayoutTest, DefaultsToTheWorldScreen) {
  world.GetModule<Input>().SetScreen(2160, 3840, 400.f);
  EXPECT_TRUE(Near(corner->ScreenRect(), {1720, 40, 400, 200}));
}

// A canvas that fits the main camera's viewport lays out in that area alone, scaled to it,
// so a 9:16 layout stays 9:16 between the bars of a taller or a landscape screen.
TEST_F(LayoutTest, ACanvasFittingTheCameraViewportLaysOutInItAlone) {
  Object& cameraObject = world.CreateObject("Main Camera");
  cameraObject.SetTag(Camera::kMainCameraTag);
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.rect = {0.f, 0.0897f, 1.f, 0.8205f};  // 1080 x 1920 in the middle of 1080 x 2340
  Canvas& canvas = *world.Find("Canvas")->GetComponent<Canvas>();
  const Vec2 tall{1080, 2340};
  EXPECT_TRUE(Near(corner->ScreenRect(tall), {860, 20, 200, 100}));  // the whole screen still
  canvas.fitCameraViewport = true;
  const float bar = 0.0897f * 2340.f;
  EXPECT_TRUE(Near(corner->ScreenRect(tall), {860, bar + 20, 200, 100}));
  EXPECT_TRUE(Near(panel->ScreenRect(tall), {20, bar + 20, 1040, 0.8205f * 2340.f - 40}));
  // Landscape: a 9:16 column in the middle, half the reference width, so half the scale.
  camera.rect = {0.3418f, 0.f, 0.3164f, 1.f};
  const Vec2 wide{1920, 1080};
  EXPECT_NEAR(ui::ScaleFactorOf(corner->GetObject(), wide), 0.3164f * 1920.f / 1080.f, 1e-3f);
  EXPECT_LT(corner->ScreenRect(wide).Max().x, (0.3418f + 0.3164f) * 1920.f + 0.5f);
}

TEST_F(LayoutTest, LocalScaleScalesAboutThePivot) {
  corner->GetTransform().SetLocalScale({0.5f, 2.f, 1.f});
  // Pivot at the lower-right corner (1060, 20) stays put.
  EXPECT_TRUE(Near(corner->ScreenRect({1080, 1920}), {960, 20, 100, 200}));
}

TEST_F(LayoutTest, ObjectWithoutRectTransformFillsItsParent) {
  Object& plain = world.CreateObject("Plain", &panel->GetObject());
  EXPECT_TRUE(Near(ui::ScreenRectOf(plain, {1080, 1920}), {20, 20, 1040, 1880}));
}

TEST_F(LayoutTest, OverShrunkStretchHasNoArea) {
  panel->sizeDelta = {-2000, -40};
  EXPECT_FLOAT_EQ(panel->ScreenRect({1080, 1920}).width, 0.f);
}

struct ScalerCase {
  CanvasScaleMode mode;
  float match;
  Vec2 screen;
  float expected;
};

TEST(CanvasScalerTest, Factors) {
  const ScalerCase cases[] = {
      {CanvasScaleMode::ScaleWithScreenSize, 0.f, {2160, 1920}, 2.f},
      {CanvasScaleMode::ScaleWithScreenSize, 1.f, {2160, 1920}, 1.f},
      {CanvasScaleMode::ScaleWithScreenSize, 0.5f, {2160, 960}, 1.f},
      {CanvasScaleMode::ScaleWithScreenSize, 0.5f, {2160, 3840}, 2.f},
      {CanvasScaleMode::ConstantPixelSize, 0.f, {2160, 3840}, 1.5f},
  };
  for (const ScalerCase& c : cases) {
    World world;
    CanvasScaler& s = world.CreateObject("c").AddComponent<CanvasScaler>();
    s.uiScaleMode = c.mode;
    s.matchWidthOrHeight = c.match;
    s.scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(s.ScaleFactorFor(c.screen), c.expected) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

}  // namespace
}  // namespace tf
