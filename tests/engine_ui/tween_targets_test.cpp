/*
 * Runs one test body over a table of components to show that a tween started on an object reaches
 * the right field of the component it carries. Each case adds its component to a fresh object,
 * starts the tween and hands back a closure that reads the live field. The body then steps the
 * world and compares that reading with the case's range, first midway and then after the tween
 * should have ended.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace tf {
namespace {

struct TargetCase {
  const char* name;
  // Adds the component, starts a one-second linear tween of it, returns a reader of the value.
  std::function<std::function<float()>(World&, Object&)> start;
  // The start value is only stated here, not applied: it must equal what the component holds once
  // `start` has set it up.
  float from, to;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of raw bytes.
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class TweenTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TweenTargetTest, ObjectTweensReachTheComponent) {
  const TargetCase& c = GetParam();
  World world;
  Object& o = world.CreateObject("o");
  // The closure holds a reference into the component, so it is valid only while the world and
  // object live.
  std::function<float()> read = c.start(world, o);
  for (int i = 0; i < 30; ++i) world.Step();
  // Thirty steps should be about half of the one-second tween. The tolerance is 5% of the range:
  // for 12 to 8, the reading must lie within 0.2 of 10.
  EXPECT_NEAR(read(), c.from + (c.to - c.from) * 0.5f, 0.05f * std::abs(c.to - c.from)) << "halfway";
  // Seventy steps in all run past the end, so the value must have landed on the target and stayed
  // there.
  for (int i = 0; i < 40; ++i) world.Step();
  EXPECT_FLOAT_EQ(read(), c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, TweenTargetTest,
    ::testing::Values(
        TargetCase{"ImageAlpha",
                   [](World& w, Object& o) -> std::function<float()> {
                     Image& img = o.AddComponent<Image>();
                     // Linear easing is what makes the midpoint check valid, as another curve
                     // could be elsewhere at half time.
                     Tweens::Fade(w, o, 0.f, 1.f).SetEase(Ease::Linear);
                     return [&img] { return img.color.a; };
                   },
                   1.f, 0.f},
        TargetCase{"TextAlpha",
                   [](World& w, Object& o) -> std::function<float()> {
                     Text& t = o.AddComponent<Text>();
                     // Set before the tween starts, so that the fade has the whole range from 0 to
                     // 1 to cover.
                     t.color.a = 0.f;
                     Tweens::Fade(w, o, 1.f, 1.f).SetEase(Ease::Linear);
                     return [&t] { return t.color.a; };
                   },
                   0.f, 1.f},
        TargetCase{"CanvasGroupAlpha",
                   [](World& w, Object& o) -> std::function<float()> {
                     CanvasGroup& g = o.AddComponent<CanvasGroup>();
                     Tweens::Fade(w, o, 0.2f, 1.f).SetEase(Ease::Linear);
                     return [&g] { return g.alpha; };
                   },
                   1.f, 0.2f},
        TargetCase{"CameraOrthographicSize",
                   [](World& w, Object& o) -> std::function<float()> {
                     Camera& cam = o.AddComponent<Camera>();
                     cam.orthographicSize = 12.f;
                     Tweens::OrthoSize(w, o, 8.f, 1.f).SetEase(Ease::Linear);
                     return [&cam] { return cam.orthographicSize; };
                   },
                   12.f, 8.f},
        TargetCase{"MeshRendererTiling",
                   [](World& w, Object& o) -> std::function<float()> {
                     MeshRenderer& r = o.AddComponent<MeshRenderer>();
                     Tweens::Tiling(w, o, {1.f, 5.f}, 1.f).SetEase(Ease::Linear);
                     // Only y is read because it is the axis with a range to cover, from 1 to 5.
                     return [&r] { return r.textureTiling.y; };
                   },
                   1.f, 5.f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf
