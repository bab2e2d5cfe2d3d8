// The frame time of the renderer offscreen (on a machine without a GPU that is Mesa's llvmpipe)
// for a level of 1,000 and of 10,000 tiles, each a tile object with its mesh child, under the
// game's camera, with a character and a labelled button, at a phone's half and full size, the
// camera smoothed by 4x multisampling (fxaa:0) or, as the game's camera asks, by FXAA (fxaa:1).
// The draw calls are counted too: they must not grow with the tiles. With
// TILEFALL_BENCH_PICTURES=DIR set, each case also writes its last frame to
// DIR/render_<tiles>_<width>_<fxaa>.png, to compare a change to the renderer by eye.
#include <benchmark/benchmark.h>

#ifdef TILEFALL_HAS_PLATFORM
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/image/png_file.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/scene_collector.h"

namespace {
using namespace tf;

void BuildLevel(World& world, int tiles, bool fxaa) {
  const int side = int(std::ceil(std::sqrt(double(tiles))));
  Object& cam = world.CreateObject("Main Camera");
  cam.SetTag(Camera::kMainCameraTag);
  cam.GetTransform().SetPosition({-60, 80, 60});
  cam.GetTransform().SetEulerAngles({40, 135, 0});
  Camera& c = cam.AddComponent<Camera>();
  c.orthographic = true;
  c.orthographicSize = float(side) * 0.8f;
  c.farClipPlane = 2000.f;
  if (fxaa) cam.AddComponent<FxaaEffect>();
  for (int i = 0; i < tiles; ++i) {
    Object& tile = world.CreateObject("Tile");
    tile.GetTransform().SetPosition({float(i % side) - side / 2, 0, float(i / side) - side / 2});
    Object& mesh = world.CreateObject("Mesh", &tile);
    mesh.GetTransform().SetLocalScale({1, 0.2f, 1});
    mesh.AddComponent<MeshRenderer>().color = {0.93f, 0.86f, 0.72f, 1};
  }
  Object& player = world.CreateObject("Player");
  player.GetTransform().SetPosition({0, 0.1f, 0});
  player.AddComponent<Animator>().SetAvatar("Male");
  Object& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  Object& button = world.CreateObject("UndoButton", &canvas);
  button.AddComponent<RectTransform>().sizeDelta = {200, 80};
  button.AddComponent<Image>();
  button.AddComponent<Button>();
  Text& t = button.AddComponent<Text>();
  t.text = "Undo";
  t.fontSize = 40;
}

platform::OffscreenRenderer* Renderer(int width, int height, std::string& whyNot) {
  static std::unique_ptr<platform::OffscreenRenderer> renderer;
  static int w = 0, h = 0;
  if (!renderer || w != width || h != height) {
    renderer.reset();
    renderer = platform::OffscreenRenderer::Create(width, height, whyNot);
    w = width;
    h = height;
  }
  return renderer.get();
}

void WritePicture(platform::OffscreenRenderer& renderer, World& world, int tiles, int width, bool fxaa) {
  const char* dir = std::getenv("TILEFALL_BENCH_PICTURES");
  if (!dir || !*dir) return;
  platform::RgbaImage picture;
  renderer.Picture(world, picture);
  const std::string path = std::string(dir) + "/render_" + std::to_string(tiles) + "_" + std::to_string(width) + "_" +
                           std::to_string(int(fxaa)) + ".png";
  std::string error;
  if (!platform::WritePng(path, picture, error)) std::fprintf(stderr, "%s\n", error.c_str());
}

// One frame of the renderer: the walk over the world, the instance upload and the drawing, to
// the end of the GPU's work.
void BM_RenderFrame(benchmark::State& state) {
  const int tiles = int(state.range(0)), width = int(state.range(1)), height = width * 16 / 9;
  const bool fxaa = state.range(2) != 0;
  std::string whyNot;
  platform::OffscreenRenderer* renderer = Renderer(width, height, whyNot);
  if (!renderer) {
    state.SkipWithError(("no OpenGL here: " + whyNot).c_str());
    return;
  }
  World world;
  renderer->Attach(world, false);
  BuildLevel(world, tiles, fxaa);
  for (int i = 0; i < 5; ++i) world.Step();
  platform::RenderModule& module = world.GetModule<platform::RenderModule>();
  module.DrawNow();
  glFinish();
  for (auto _ : state) {
    module.DrawNow();
    glFinish();  // the drawing done, not just queued
  }
  const platform::RenderStats& stats = renderer->GetRenderer().Stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = double(stats.instances);
  state.counters["triangles"] = double(stats.triangles);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  WritePicture(*renderer, world, tiles, width, fxaa);
  module.SetRenderer(nullptr);
}

// The CPU's share alone: finding what to draw.
void BM_CollectScene(benchmark::State& state) {
  World world;
  BuildLevel(world, int(state.range(0)), false);
  world.Step();
  platform::SceneCollector collector;
  platform::SceneDrawList list;
  for (auto _ : state) {
    collector.Collect(world, list, 0.f);
    benchmark::DoNotOptimize(list.opaque[0].data());
  }
}

BENCHMARK(BM_RenderFrame)
    ->ArgNames({"tiles", "width", "fxaa"})
    ->ArgsProduct({{1000, 10000}, {540, 1080}, {0, 1}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CollectScene)->ArgName("tiles")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
