#pragma once
// Tiny scenes built in code for the front end's tests, and an offscreen picture of them that
// skips the test, saying why, on a machine without GL.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "platform/gl/render_target.h"
#include "platform/render/offscreen_renderer.h"

namespace tf::platform::test {

// A camera looking straight down at the origin from above, 10 world units tall on screen.
inline Camera& TopCamera(World& world, float orthoSize = 5.f) {
  Object& o = world.CreateObject("Main Camera");
  o.SetTag(Camera::kMainCameraTag);
  o.GetTransform().SetPosition({0.f, 20.f, 0.f});
  o.GetTransform().SetEulerAngles({90.f, 0.f, 0.f});
  Camera& c = o.AddComponent<Camera>();
  c.orthographic = true;
  c.orthographicSize = orthoSize;
  c.clearColor = {0.2f, 0.3f, 0.5f, 1.f};
  return c;
}

inline MeshRenderer& Block(World& world, Vec3 position, Vec3 scale, Color color, PrimitiveMesh mesh = PrimitiveMesh::Cube) {
  Object& o = world.CreateObject("Block");
  o.GetTransform().SetPosition(position);
  o.GetTransform().SetLocalScale(scale);
  MeshRenderer& r = o.AddComponent<MeshRenderer>();
  r.mesh = mesh;
  r.color = color;
  return r;
}

struct Rgb {
  int r, g, b;
};

inline Rgb PixelAt(const RgbaImage& image, int x, int yFromTop) {
  const uint8_t* p = image.At(x, yFromTop);
  return {p[0], p[1], p[2]};
}

// Each channel within `tolerance` of the colour (0..1 floats).
inline ::testing::AssertionResult Near(Rgb got, Color want, int tolerance) {
  const int r = int(want.r * 255.f + 0.5f), g = int(want.g * 255.f + 0.5f), b = int(want.b * 255.f + 0.5f);
  if (std::abs(got.r - r) <= tolerance && std::abs(got.g - g) <= tolerance && std::abs(got.b - b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b << ") is not near (" << r
                                       << ", " << g << ", " << b << ")";
}

// One offscreen renderer for a whole test program (making a context costs time).
class Pictures {
 public:
  static constexpr int kWidth = 180;
  static constexpr int kHeight = 320;
  static OffscreenRenderer* Get(std::string& whyNot) {
    static std::string failure;
    static std::unique_ptr<OffscreenRenderer> renderer = OffscreenRenderer::Create(kWidth, kHeight, failure);
    whyNot = failure;
    return renderer.get();
  }
};

// The picture's size, as the tests measure it.
inline constexpr int W = Pictures::kWidth, H = Pictures::kHeight;

// A test with a world and its picture; skipped where there is no GL.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    _renderer = Pictures::Get(whyNot);
    if (!_renderer) GTEST_SKIP() << "no OpenGL here, so nothing is drawn: " << whyNot;
    _renderer->Attach(world, false);
  }
  void TearDown() override {
    if (_renderer) world.GetModule<RenderModule>().SetRenderer(nullptr);
  }
  // Runs frames, then takes the picture.
  const RgbaImage& Shoot(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step();
    _renderer->Picture(world, image);
    return image;
  }
  const RenderStats& Stats() const { return _renderer->GetRenderer().Stats(); }

  World world;
  RgbaImage image;

 private:
  OffscreenRenderer* _renderer = nullptr;
};

}  // namespace tf::platform::test
