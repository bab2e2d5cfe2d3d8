// The camera's smoothing: a camera that asks for FXAA gets the FXAA pass instead of
// multisampling, both soften a slanted edge, and the canvases drawn over either are the same
// sharp pixels (they go onto the screen after the smoothing).
#ifdef TILEFALL_HAS_PLATFORM
#include <algorithm>

#include "engine/render/post_process.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scene_fixture.h"

namespace tf::platform::test {
namespace {

float Luma(Rgb c) { return (0.299f * float(c.r) + 0.587f * float(c.g) + 0.114f * float(c.b)) / 255.f; }

class Smoothing : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    if (IsSkipped()) return;
    Camera& camera = TopCamera(world);
    camera.clearColor = {0.08f, 0.08f, 0.1f, 1.f};
    cameraObject = &camera.GetObject();
    // A bright flat floor over the right half whose left edge leans 20 degrees off the vertical.
    MeshRenderer& floor = Block(world, {3.f, 0.f, 0.f}, {0.6f, 1.f, 1.4f}, {1.f, 1.f, 1.f, 1.f}, PrimitiveMesh::Plane);
    floor.GetTransform().SetEulerAngles({0.f, 20.f, 0.f});
    Object& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    Object& label = world.CreateObject("Label", &canvas);
    RectTransform& rt = label.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.f, 0.f};
    rt.anchoredPosition = {kLabel.x, kLabel.y};
    rt.sizeDelta = {kLabel.width, kLabel.height};
    Text& text = label.AddComponent<Text>();
    text.text = "AVAW";
    text.fontSize = 24;
    text.color = {1.f, 1.f, 1.f, 1.f};
  }

  // Rows (of the middle half of the picture) in which the edge has a pixel between the
  // backdrop's and the floor's brightness, as a share of the rows: none for a hard edge.
  float SoftenedRows(const RgbaImage& img) const {
    int soft = 0, rows = 0;
    for (int y = H / 4; y < 3 * H / 4; ++y, ++rows) {
      const float lo = Luma(PixelAt(img, 3, y)), hi = Luma(PixelAt(img, W - 4, y));
      const float margin = 0.15f * (hi - lo);
      for (int x = 4; x < W - 4; ++x) {
        const float l = Luma(PixelAt(img, x, y));
        if (l > lo + margin && l < hi - margin) {
          ++soft;
          break;
        }
      }
    }
    return float(soft) / float(rows);
  }

  static constexpr Rect kLabel{4.f, float(H) - 44.f, 70.f, 36.f};  // pixels from the bottom-left, over the backdrop
  Object* cameraObject = nullptr;
};

TEST_F(Smoothing, ACameraThatAsksForFxaaIsSmoothedByItInsteadOfMultisampling) {
  struct Case {
    const char* name;
    bool fxaaEffect, layerWithFxaa;
    int fxaaCameras;
  };
  const Case cases[] = {
      {"nothing asked: multisampled", false, false, 0},
      {"the FXAA effect on", true, false, 1},
      {"the post-processing layer in FXAA mode", false, true, 1},
  };
  RgbaImage multisampled;
  for (const Case& c : cases) {
    if (c.fxaaEffect) cameraObject->AddComponent<FxaaEffect>();
    if (c.layerWithFxaa) {
      cameraObject->AddComponent<PostProcessLayer>().antialiasingMode = AntialiasingMode::FastApproximateAntialiasing;
    }
    const RgbaImage& img = Shoot();
    EXPECT_EQ(Stats().fxaaCameras, c.fxaaCameras) << c.name;
    EXPECT_GT(SoftenedRows(img), 0.6f) << c.name << ": the slanted edge is softened";
    if (c.fxaaCameras == 0) {
      multisampled = img;
    } else {
      EXPECT_NE(img.pixels, multisampled.pixels) << c.name << ": another smoothing than multisampling";
    }
    if (FxaaEffect* fxaa = cameraObject->GetComponent<FxaaEffect>()) world.Destroy(*fxaa);
    if (PostProcessLayer* layer = cameraObject->GetComponent<PostProcessLayer>()) world.Destroy(*layer);
    world.FlushDestroyed();
  }
}

TEST_F(Smoothing, TheCanvasesAreDrawnAfterTheSmoothing) {
  const RgbaImage multisampled = Shoot();
  cameraObject->AddComponent<FxaaEffect>();
  const RgbaImage& smoothed = Shoot();
  ASSERT_EQ(Stats().fxaaCameras, 1);
  int ink = 0, differing = 0;
  for (int y = int(kLabel.y); y < int(kLabel.y + kLabel.height); ++y) {
    for (int x = int(kLabel.x); x < int(kLabel.x + kLabel.width); ++x) {
      const int fromTop = H - 1 - y;
      const Rgb a = PixelAt(multisampled, x, fromTop), b = PixelAt(smoothed, x, fromTop);
      if (Luma(b) > 0.9f) ++ink;
      if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
    }
  }
  EXPECT_GT(ink, 20) << "the label is drawn in full white";
  EXPECT_EQ(differing, 0) << "the label's pixels are the same under either smoothing: FXAA never runs over text";
}

}  // namespace
}  // namespace tf::platform::test
#endif
