// The commands that show the game, in the desktop program: play (a window, or the demo where
// there is no display) and shot (a picture of a scene after a script).
#include <chrono>
#include <cstdio>
#include <string>

#include "app/cli.h"
#include "engine/core/world.h"
#include "engine/data/content_source.h"
#include "engine/data/scene_manager.h"
#include "engine/data/script.h"
#include "game/common/game_random.h"
#include "game/flow/process_state.h"
#include "platform/desktop/demo.h"
#include "platform/desktop/window_app.h"
#include "platform/image/png_file.h"
#include "platform/net/curl_transport.h"
#include "platform/render/offscreen_renderer.h"

namespace tf::app {

namespace {
constexpr const char* kShotUsage = "usage: tilefall shot SCENE [--script FILE] --out FILE.png [--size WxH]\n";
constexpr int kMaxSide = 8192;

// "1080x1920"; false for anything else or a side outside 1 to 8192.
bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const auto w = ScriptInt(std::string_view(text).substr(0, x));
  const auto h = ScriptInt(std::string_view(text).substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > kMaxSide || *h > kMaxSide) return false;
  width = int(*w);
  height = int(*h);
  return true;
}

int Play(const CliOptions& options) {
  int scene = 0;
  if (!ParseScene(options, scene)) return 2;
  UseContent(options);
  if (!LoadProject()) return 1;
  const bool window = platform::DisplayAvailable();
  if (!window) {
    std::puts("tilefall: no display ($DISPLAY and $WAYLAND_DISPLAY are empty), so no window: playing the demo offscreen instead");
  }
  CurlTransport::Install();  // a database address in the settings is reached through libcurl
  UseStore(options, !window);  // the demo never touches the player's progress
  int status = 0;
  if (window) {
    // A player's game differs from run to run (the music's order); scripted runs do not.
    GameRandom::Seed(uint32_t(std::chrono::system_clock::now().time_since_epoch().count()));
    platform::WindowOptions w;
    w.startScene = scene;
    status = platform::RunWindow(w);
  } else {
    platform::DemoOptions demo;
    if (options.out) demo.outputFolder = *options.out;  // else a new private folder
    demo.beforeEachScene = ResetProcessState;
    status = platform::RunDemo(demo);
  }
  CloseStore();
  return status;
}

int TakeShot(const CliOptions& options, int width, int height, const std::string* script) {
  std::string whyNot;
  auto renderer = platform::OffscreenRenderer::Create(width, height, whyNot);
  if (!renderer) {
    std::fprintf(stderr, "tilefall: cannot draw offscreen: %s\n", whyNot.c_str());
    return 1;
  }
  int status = 0;
  ResetProcessState();
  World world;
  renderer->Attach(world, false);  // the screen is the picture's size before the scene starts
  if (!LoadFirstScene(world.GetModule<SceneManager>(), options.positional.front())) {
    status = 1;
  } else {
    std::string error;
    // At least one frame, so that the scene's start-up has run before the picture.
    const std::string text = script ? *script : std::string("frames 1");
    if (!ScriptRunner(world, world.GetTime().fixedStep).Run(text, script ? *options.script : "frames", error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      status = 1;
    }
    platform::RgbaImage picture;
    renderer->Picture(world, picture);
    if (!platform::WritePng(*options.out, picture, error)) {
      std::fprintf(stderr, "tilefall: %s\n", error.c_str());
      status = 1;
    }
  }
  world.GetModule<platform::RenderModule>().SetRenderer(nullptr);
  return status;
}

int Shot(const CliOptions& options) {
  int width = 1080, height = 1920;
  if (options.positional.size() != 1 || !options.out) {
    std::fputs(kShotUsage, stderr);
    return 2;
  }
  if (options.size && !ParseSize(*options.size, width, height)) {
    std::fprintf(stderr, "tilefall: --size '%s' is not WIDTHxHEIGHT (1 to %d pixels a side)\n", options.size->c_str(), kMaxSide);
    return 2;
  }
  UseContent(options);
  std::optional<std::string> script;
  if (options.script) {
    std::string whyNot;
    script = ReadFileBytes(*options.script, whyNot);
    if (!script) {
      std::fprintf(stderr, "tilefall: cannot read script '%s': %s\n", options.script->c_str(), whyNot.c_str());
      return 1;
    }
  }
  if (!LoadProject()) return 1;
  UseStore(options, true);
  const int status = TakeShot(options, width, height, script ? &*script : nullptr);
  CloseStore();
  return status;
}
}  // namespace

int ShowGame(const CliOptions& options, char**) { return options.command == "play" ? Play(options) : Shot(options); }

}  // namespace tf::app
