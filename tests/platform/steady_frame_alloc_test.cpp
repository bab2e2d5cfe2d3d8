// A steady frame of the front end touches no heap: collecting the scene (tiles, characters,
// particles), building the user interface with its texts, and, where there is GL, drawing it
// all. This program counts allocations (tests/support/counting_allocator.h).
#ifdef TILEFALL_HAS_PLATFORM
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/render/font_cache.h"
#include "platform/render/scene_collector.h"
#include "platform/render/ui_draw_list.h"
#include "scene_fixture.h"
#include "tests/support/counting_allocator.h"

namespace tf::platform::test {
namespace {

// A small level: a floor of tiles, two characters, sparks, and a canvas with a labelled button.
void BuildLevel(World& world) {
  TopCamera(world);
  for (int x = 0; x < 10; ++x) {
    for (int z = 0; z < 10; ++z) Block(world, {float(x) - 5, 0, float(z) - 5}, {1, 0.2f, 1}, {0.9f, 0.85f, 0.7f, 1});
  }
  for (const char* avatar : {"Male", "Female"}) {
    Object& c = world.CreateObject("Character");
    c.AddComponent<Animator>().SetAvatar(avatar);
  }
  Object& sparks = world.CreateObject("Sparks");
  sparks.AddComponent<ParticleSystem>().emissionRateMultiplier = 40.f;
  Object& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  Object& button = world.CreateObject("UndoButton", &canvas);
  button.AddComponent<RectTransform>().sizeDelta = {120, 40};
  button.AddComponent<Image>();
  button.AddComponent<Button>();
  Text& label = button.AddComponent<Text>();
  label.text = "Undo \xC3\xA9";
  label.fontSize = 20;
}

TEST(SteadyFrame, CollectingTheSceneAndItsInterfaceAllocatesNothing) {
  World world;
  BuildLevel(world);
  SceneCollector collector;
  SceneDrawList list;
  FontCache fonts;
  FontTextShaper shaper(fonts);
  UiDrawListBuilder ui;
  std::vector<UiQuad> quads;
  auto frame = [&] {
    world.Step();
    collector.Collect(world, list, world.GetTime().deltaTime);
    ui.Build(collector.Canvases(), world.GetModule<Input>().ScreenSize(), &shaper, nullptr, quads);
  };
  for (int i = 0; i < 120; ++i) frame();  // the particle pools fill, the glyphs are made
  ASSERT_GT(list.points.size(), 0u);
  ASSERT_GT(quads.size(), 4u);
  const long before = CountedAllocations();
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(CountedAllocations() - before, 0);
}

using SteadyPicture = PictureTest;

TEST_F(SteadyPicture, DrawingASteadyFrameAllocatesNothing) {
  BuildLevel(world);
  world.GetModule<RenderModule>().SetDrawEveryFrame(true);
  for (int i = 0; i < 120; ++i) world.Step();
  const long before = CountedAllocations();
  for (int i = 0; i < 30; ++i) world.Step();
  EXPECT_EQ(CountedAllocations() - before, 0);
}

}  // namespace
}  // namespace tf::platform::test
#endif
