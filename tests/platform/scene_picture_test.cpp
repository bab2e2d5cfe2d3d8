// Pictures of tiny scenes drawn offscreen: what lands where, in which colour, with how many
// draw calls.
#ifdef TILEFALL_HAS_PLATFORM
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/draw_counters.h"
#include "engine/render/post_process.h"
#include "platform/gl/gl_api.h"
#include "platform/render/camera_view.h"
#include "scene_fixture.h"

namespace tf::platform::test {
namespace {

constexpr Color kRed{0.9f, 0.1f, 0.1f, 1.f};

// The pixel (from the top) where a world point lands through the main camera.
Rgb PixelOfWorld(World& world, const RgbaImage& image, Vec3 p) {
  const Vec2 px = ProjectToPixels(ViewOf(*Camera::Main(world), {float(W), float(H)}), p);
  return PixelAt(image, int(px.x), H - 1 - int(px.y));
}

bool IsBlack(Rgb p) { return p.r < 8 && p.g < 8 && p.b < 8; }
bool Reddish(Rgb p) { return p.r > 2 * p.g + 40 && p.r > 2 * p.b + 40; }

using ScenePicture = PictureTest;

TEST_F(ScenePicture, BlockShowsItsColourAndTheBackdropItsCameraColourAround) {
  TopCamera(world);
  Block(world, {0, 0, 0}, {2, 1, 2}, kRed);
  const RgbaImage& img = Shoot();
  EXPECT_TRUE(Reddish(PixelOfWorld(world, img, {0, 0.5f, 0}))) << "the top of the block";
  const Rgb corner = PixelAt(img, 3, H / 2);
  EXPECT_FALSE(Reddish(corner));
  EXPECT_GT(corner.b, corner.r) << "the backdrop follows the bluish clear colour";
}

// A camera smoothed by FXAA, drawn frame after frame by one renderer: a new colour or viewport
// must show in the next picture (nothing of the last frame's backdrop may stay).
TEST_F(ScenePicture, FxaaCameraBackdropFollowsItsColourAndViewport) {
  Camera& c = TopCamera(world);
  c.GetObject().AddComponent<FxaaEffect>();
  Block(world, {0, 0, 0}, {1, 1, 1}, kRed);
  const Rgb bluish = PixelAt(Shoot(), 3, H / 2);
  c.clearColor = {0.6f, 0.5f, 0.1f, 1.f};
  const Rgb yellowish = PixelAt(Shoot(), 3, H / 2);
  EXPECT_GT(yellowish.r, bluish.r + 40);
  EXPECT_LT(yellowish.b + 40, bluish.b);
  c.rect = {0.25f, 0.f, 0.5f, 1.f};
  const RgbaImage& narrow = Shoot();
  EXPECT_TRUE(IsBlack(PixelAt(narrow, 3, H / 2))) << "beside the viewport";
  const Rgb inside = PixelAt(narrow, W / 4 + 3, H / 2);
  EXPECT_NEAR(inside.r, yellowish.r, 6);
  EXPECT_NEAR(inside.b, yellowish.b, 6);
  EXPECT_TRUE(Reddish(PixelAt(narrow, W / 2, H / 2)));
}

TEST_F(ScenePicture, TopFaceIsLitMoreThanTheSidesThatFaceTheViewer) {
  // The level camera: pitched down 40 degrees, turned 135 degrees.
  Object& cam = world.CreateObject("Main Camera");
  cam.SetTag(Camera::kMainCameraTag);
  cam.GetTransform().SetPosition({-6, 8, 6});
  cam.GetTransform().SetEulerAngles({40, 135, 0});
  Camera& c = cam.AddComponent<Camera>();
  c.orthographic = true;
  c.orthographicSize = 2.f;
  Block(world, {0, 0, 0}, {1, 1, 1}, {0.8f, 0.8f, 0.8f, 1.f});
  const RgbaImage& img = Shoot();
  const Rgb top = PixelOfWorld(world, img, {0, 0.5f, 0});
  const Rgb left = PixelOfWorld(world, img, {-0.5f, 0, 0.1f});
  const Rgb right = PixelOfWorld(world, img, {0.1f, 0, 0.5f});
  EXPECT_GT(top.r, left.r);
  EXPECT_GT(top.r, right.r);
  EXPECT_GT(std::abs(left.r - right.r), 10) << "the two visible sides must differ in shade";
}

TEST_F(ScenePicture, NarrowViewportLeavesBlackBarsBesideIt) {
  Camera& c = TopCamera(world);
  c.rect = {0.25f, 0.f, 0.5f, 1.f};
  Block(world, {0, 0, 0}, {20, 1, 20}, kRed);  // fills the whole view
  const RgbaImage& img = Shoot();
  EXPECT_TRUE(IsBlack(PixelAt(img, 5, H / 2)));
  EXPECT_TRUE(IsBlack(PixelAt(img, W - 5, H / 2)));
  EXPECT_TRUE(Reddish(PixelAt(img, W / 2, H / 2)));
}

TEST_F(ScenePicture, SeeThroughBlockBlendsWithWhatIsBehindIt) {
  TopCamera(world);
  Block(world, {0, 0, 0}, {20, 1, 20}, {0.1f, 0.1f, 0.9f, 1.f});
  Block(world, {0, 2, 0}, {2, 1, 2}, {0.9f, 0.1f, 0.1f, 0.5f});
  const RgbaImage& img = Shoot();
  const Rgb mixed = PixelOfWorld(world, img, {0, 2.5f, 0});
  EXPECT_GT(mixed.r, 60);
  EXPECT_GT(mixed.b, 60);
}

TEST_F(ScenePicture, HiddenAndDisabledRenderersDrawNothing) {
  TopCamera(world);
  MeshRenderer& disabled = Block(world, {-2, 0, 0}, {1, 1, 1}, kRed);
  disabled.SetEnabled(false);
  MeshRenderer& inactive = Block(world, {2, 0, 0}, {1, 1, 1}, kRed);
  inactive.GetObject().SetActive(false);
  Block(world, {0, 0, 3}, {1, 1, 1}, {1, 0, 0, 0});  // fully transparent
  const RgbaImage& img = Shoot();
  for (Vec3 p : {Vec3{-2, 0.5f, 0}, Vec3{2, 0.5f, 0}, Vec3{0, 0.5f, 3}}) EXPECT_FALSE(Reddish(PixelOfWorld(world, img, p)));
}

// The built-in "beam" texture: light fading up the mesh, reaching higher as the tiling grows
// (the spiritual tile's light beam tweens its tiling from 1 to 64).
TEST_F(ScenePicture, BeamTextureReachesHigherAsItsTilingGrows) {
  Object& cam = world.CreateObject("Main Camera");
  cam.SetTag(Camera::kMainCameraTag);
  cam.GetTransform().SetPosition({-6, 8, 6});
  cam.GetTransform().SetEulerAngles({40, 135, 0});
  Camera& c = cam.AddComponent<Camera>();
  c.orthographic = true;
  c.orthographicSize = 3.f;
  MeshRenderer& beam = Block(world, {0, 0, 0}, {1, 4, 1}, {0.9f, 0.1f, 0.1f, 0.99f});
  beam.texture = "beam";
  const Vec3 nearTop{-0.5f, 1.5f, 0.f};
  const Vec3 nearBottom{-0.5f, -1.6f, 0.f};
  // How much red the beam adds over the bluish backdrop.
  auto light = [&](const RgbaImage& image, Vec3 p) {
    const Rgb px = PixelOfWorld(world, image, p);
    return px.r - px.b;
  };
  const RgbaImage shortBeam = Shoot();  // a copy: the next shot reuses the buffer
  EXPECT_GT(light(shortBeam, nearBottom), light(shortBeam, nearTop) + 30) << "a tiling of 1 fades out low";
  beam.SetTextureTiling({1.f, 64.f});
  const RgbaImage& longBeam = Shoot();
  EXPECT_GT(light(longBeam, nearTop), light(shortBeam, nearTop) + 30) << "a tiling of 64 reaches the top";
}

// The draw calls of a frame depend on the meshes used, not on how many objects use them.
TEST_F(ScenePicture, DrawCallsDoNotGrowWithTheTileCount) {
  TopCamera(world, 60.f);
  int calls[2] = {0, 0};
  const int sides[2] = {4, 100};  // 16 and 10,000 tiles
  for (int run = 0; run < 2; ++run) {
    for (Object* o : world.RootObjects()) {
      if (o->Name() == "Block") world.Destroy(*o);
    }
    world.FlushDestroyed();
    for (int x = 0; x < sides[run]; ++x) {
      for (int z = 0; z < sides[run]; ++z) Block(world, {float(x) - 50, 0, float(z) - 50}, {0.95f, 0.2f, 0.95f}, kRed);
    }
    Block(world, {0, 1, 0}, {1, 1, 1}, {0, 1, 0, 1}, PrimitiveMesh::Sphere);
    Shoot();
    calls[run] = Stats().drawCalls;
    EXPECT_EQ(Stats().instances, size_t(sides[run] * sides[run] + 1));
    // What the statistics overlay shows: the world hears the counts of the frame drawn.
    const DrawCounts& reported = world.GetModule<DrawCounters>().Last();
    EXPECT_EQ(reported.drawCalls, calls[run]);
    EXPECT_EQ(reported.instances, Stats().instances);
  }
  EXPECT_EQ(calls[0], calls[1]);
}

// Zoomed out until a tile's bevel is under a pixel, the tile is drawn as a plain box (a quarter
// of the triangles) with the same outline; close up it keeps its bevel.
TEST_F(ScenePicture, TilesLoseTheirBevelOnlyWhereItIsUnderAPixel) {
  struct Case {
    float orthoSize;  // 320 pixels tall: the bevel of 0.06 is 1.9 pixels at 5, 0.8 at 12
    size_t trianglesATile;
  };
  Camera& camera = TopCamera(world);
  for (int x = 0; x < 3; ++x) {
    for (int z = 0; z < 3; ++z) Block(world, {float(x) - 1, 0, float(z) - 1}, {1, 0.2f, 1}, kRed);
  }
  for (const Case& c : {Case{5.f, 44}, Case{12.f, 12}}) {
    camera.orthographicSize = c.orthoSize;
    const RgbaImage& img = Shoot();
    EXPECT_EQ(Stats().triangles, 9 * c.trianglesATile) << "orthographic size " << c.orthoSize;
    EXPECT_TRUE(Reddish(PixelOfWorld(world, img, {1.4f, 0.1f, 1.4f}))) << "the corner tile reaches its corner";
    EXPECT_FALSE(Reddish(PixelOfWorld(world, img, {1.7f, 0.1f, 1.7f}))) << "and no further";
  }
}

// The same code draws the same picture on OpenGL 3.3 core and on OpenGL ES 3.0 (the subset
// a web build has).
TEST(BothDialects, DrawTheSamePicture) {
  RgbaImage pictures[2];
  const char* modes[2] = {nullptr, "es"};
  for (int i = 0; i < 2; ++i) {
    if (modes[i]) setenv("TILEFALL_GL", modes[i], 1);
    std::string whyNot;
    auto renderer = OffscreenRenderer::Create(64, 64, whyNot);
    unsetenv("TILEFALL_GL");
    if (!renderer) GTEST_SKIP() << "no OpenGL here: " << whyNot;
    EXPECT_EQ(CurrentGlDialect(), i == 0 ? GlDialect::Desktop33 : GlDialect::Es30);
    World world;
    renderer->Attach(world, false);
    TopCamera(world, 2.f);
    Block(world, {0, 0, 0}, {2, 1, 2}, kRed);
    Block(world, {1, 1, 0}, {1, 1, 1}, {0, 0.8f, 0, 0.5f}, PrimitiveMesh::Sphere);
    world.Step();
    renderer->Picture(world, pictures[i]);
    world.GetModule<RenderModule>().SetRenderer(nullptr);
  }
  ASSERT_EQ(pictures[0].pixels.size(), pictures[1].pixels.size());
  int differing = 0;
  for (size_t p = 0; p < pictures[0].pixels.size(); ++p) differing += std::abs(pictures[0].pixels[p] - pictures[1].pixels[p]) > 6;
  EXPECT_LT(differing, 40) << "a few edge pixels may round differently, no more";
  EXPECT_TRUE(Reddish(PixelAt(pictures[1], 20, 32)));
}

// What the renderer draws at a pixel is what the camera's own ray through that pixel finds.
TEST(CameraView, ProjectionMatchesTheEngineCamera) {
  World world;
  struct Case {
    Vec3 position, euler;
    bool orthographic;
    Rect rect;
  } cases[] = {
      {{-6, 8, 6}, {40, 135, 0}, true, {0, 0, 1, 1}},
      {{0, 20, 0}, {90, 0, 0}, true, {0.1f, 0.2f, 0.5f, 0.6f}},
      {{3, 2, -10}, {10, -20, 0}, false, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    Object& o = world.CreateObject("cam");
    o.GetTransform().SetPosition(c.position);
    o.GetTransform().SetEulerAngles(c.euler);
    Camera& cam = o.AddComponent<Camera>();
    cam.orthographic = c.orthographic;
    cam.orthographicSize = 7.f;
    cam.rect = c.rect;
    const Vec2 screen{720.f, 1280.f};
    world.GetModule<Input>().SetScreen(720, 1280, 300.f);
    const CameraView view = ViewOf(cam, screen);
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1.5f, -0.5f, 2.f}, Vec3{-3, 1, -1}}) {
      const Vec3 engine = cam.WorldToScreenPoint(p);
      const Vec2 mine = ProjectToPixels(view, p);
      EXPECT_NEAR(mine.x, engine.x, 0.05f);
      EXPECT_NEAR(mine.y, engine.y, 0.05f);
    }
    world.Destroy(o);
    world.FlushDestroyed();
  }
}

}  // namespace
}  // namespace tf::platform::test
#endif
