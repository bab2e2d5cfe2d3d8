// The full-screen blend pass: the camera's picture mixed with plain colour by the pass's
// alpha, inside the camera's viewport only, under the canvases.
#ifdef TILEFALL_HAS_PLATFORM
#include <memory>

#include "engine/render/screen_blend.h"
#include "scene_fixture.h"

namespace tf::platform::test {
namespace {

class ScreenBlendPicture : public PictureTest {};

TEST_F(ScreenBlendPicture, MixesTheSceneWithTheColourByAlphaInsideTheViewport) {
  Camera& camera = TopCamera(world);
  camera.clearColor = {0.f, 0.f, 1.f, 1.f};
  camera.rect = {0.25f, 0.f, 0.5f, 1.f};  // bars at the sides
  auto material = std::make_shared<Material>(Shader::SCREEN_COLOR_TRANSITION);
  material->SetColor({1.f, 0.f, 0.f, 1.f});
  ScreenBlendPass& pass = camera.GetObject().AddComponent<ScreenBlendPass>();
  pass.material = material;
  struct Case {
    float alpha;
    Color expected;
  };
  const Case cases[] = {{0.f, {0.f, 0.f, 1.f}}, {0.5f, {0.5f, 0.f, 0.5f}}, {1.f, {1.f, 0.f, 0.f}}};
  for (const Case& c : cases) {
    material->SetFloat("_Alpha", c.alpha);
    const RgbaImage& img = Shoot();
    EXPECT_TRUE(Near(PixelAt(img, W / 2, H / 2), c.expected, 16))
        << "alpha " << c.alpha;  // the backdrop shades a little
    EXPECT_TRUE(Near(PixelAt(img, 2, H / 2), {0.f, 0.f, 0.f}, 1)) << "the bar stays black at alpha " << c.alpha;
  }
}

}  // namespace
}  // namespace tf::platform::test
#endif
