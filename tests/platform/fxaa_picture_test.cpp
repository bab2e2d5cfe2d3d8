// The camera's smoothing: a camera that asks for FXAA gets the FXAA pass instead of
// multisampling, both soften a slanted edge, and the canvases drawn over either are the same
// sharp pixels (they go onto the screen after the smoothing). FXAA runs only where something
// was drawn, and that region holds every pixel the scene changed.
#ifdef TILEFALL_HAS_PLATFORM
#include <algorithm>
#include <iterator>

#include "engine/animation/animator.h"
#include "engine/render/post_process.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/render/camera_view.h"
#include "platform/render/drawn_region.h"
#include "platform/render/scene_collector.h"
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

// Every kind of mesh, turned and scaled, a see-through one, and a character's shadow, spread
// to the picture's corners and beyond its edge: each pixel that differs from the backdrop alone
// (a mesh, or FXAA's blend at its edge) lies inside the region the pass was given.
TEST(DrawnRegionPicture, HoldsEveryPixelTheSceneChanged) {
  std::string whyNot;
  OffscreenRenderer* renderer = Pictures::Get(whyNot);
  if (!renderer) GTEST_SKIP() << "no OpenGL here, so nothing is drawn: " << whyNot;
  World world;
  renderer->Attach(world, false);
  Camera& camera = TopCamera(world);
  camera.GetTransform().SetEulerAngles({60.f, 30.f, 0.f});  // looking at the sides too
  camera.GetTransform().SetPosition({-6.f, 12.f, -10.f});
  camera.GetObject().AddComponent<FxaaEffect>();
  RgbaImage backdrop, scene;
  world.Step();
  renderer->Picture(world, backdrop);

  const PrimitiveMesh meshes[] = {PrimitiveMesh::Cube,  PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder,
                                  PrimitiveMesh::Plane, PrimitiveMesh::Quad,   PrimitiveMesh::Torus};
  const Vec3 places[] = {{-3.f, 0.f, 3.f}, {3.f, 1.f, 3.f}, {-3.f, 0.f, -3.f}, {3.f, 0.f, -3.f}, {0.f, -2.f, 6.f}, {0.f, 2.f, 0.f}, {7.f, 0.f, 0.f}};
  for (size_t i = 0; i < std::size(meshes); ++i) {
    MeshRenderer& r = Block(world, places[i], {0.7f + 0.3f * float(i), 1.6f, 0.5f}, {0.9f, 0.8f, 0.2f, 1.f}, meshes[i]);
    r.GetTransform().SetEulerAngles({25.f * float(i), 40.f, 10.f});
    if (meshes[i] == PrimitiveMesh::Plane) r.GetTransform().SetLocalScale({0.15f, 1.f, 0.1f});
  }
  Block(world, {-1.f, 0.f, 1.f}, {1.f, 1.f, 1.f}, {0.2f, 0.9f, 0.3f, 0.4f});
  Object& player = world.CreateObject("Player");
  player.GetTransform().SetPosition({1.f, 0.f, -1.f});
  player.AddComponent<Animator>().SetAvatar("Male");
  world.Step();
  renderer->Picture(world, scene);
  ASSERT_EQ(renderer->GetRenderer().Stats().fxaaCameras, 1);

  SceneCollector collector;
  SceneDrawList list;
  collector.Collect(world, list, 0.f);
  DrawnRegion region;
  region.Collect(list, ViewOf(camera, {float(W), float(H)}), true);
  const std::vector<Rect>& runs = region.Runs();
  int changed = 0, outside = 0;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const Rgb a = PixelAt(backdrop, x, y), b = PixelAt(scene, x, y);
      if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
      ++changed;
      const Vec2 centre{float(x) + 0.5f, float(H - 1 - y) + 0.5f};
      if (std::none_of(runs.begin(), runs.end(), [&](const Rect& r) { return r.Contains(centre); })) ++outside;
    }
  }
  EXPECT_GT(changed, W * H / 20) << "the meshes are in the picture";
  EXPECT_EQ(outside, 0) << "pixels the scene changed outside the region FXAA was given";
  float covered = 0.f;
  for (const Rect& r : runs) covered += r.width * r.height;
  EXPECT_LT(covered, 0.9f * float(W * H)) << "the region leaves out backdrop where nothing was drawn";
  world.GetModule<RenderModule>().SetRenderer(nullptr);
}

}  // namespace
}  // namespace tf::platform::test
#endif
