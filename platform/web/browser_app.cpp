#include "platform/web/browser_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/core/application_settings.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/data/script.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "platform/gl/gl_api.h"
#include "platform/input/keyboard_controls.h"
#include "platform/render/renderer.h"
#include "platform/web/browser_input.h"
#include "platform/web/openal_audio_backend.h"

namespace tf::platform {

namespace {

// CSS defines an inch as 96 of its pixels; the canvas has devicePixelRatio pixels to each.
constexpr float kCssPixelsPerInch = 96.f;
constexpr float kLongestStep = 0.1f;  // a stall (a hidden tab) is not a leap

// Steps at the game's target rate from the browser's animation frames, whatever the display's
// refresh: a frame that comes too early is skipped, a late one starts the count again.
class FramePacer {
 public:
  bool Due(double now, int framesPerSecond) {
    const double period = 1.0 / double(framesPerSecond > 0 ? framesPerSecond : 60);
    const double slack = 0.002;  // animation frames jitter by a millisecond or so
    if (_next >= 0.0 && now + slack < _next) return false;
    _next = (_next < 0.0 || now - _next > period) ? now + period : _next + period;
    return true;
  }

 private:
  double _next = -1.0;
};

class BrowserGame {
 public:
  BrowserGame(const BrowserOptions& options, EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context, std::unique_ptr<Renderer> renderer)
      : _canvas(options.canvas),
        _context(context),
        _renderer(std::move(renderer)),
        _keyboard(_world),
        _events(_world.GetModule<Input>(), _keyboard, _canvas.c_str()) {
    _world.GetModule<RenderModule>().SetRenderer(_renderer.get());
    _world.GetModule<Input>().SetPlatform("WebGLPlayer");
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
  }

  World& GetWorld() { return _world; }
  uint64_t Frames() const { return _frames; }
  // Milliseconds spent in the world's steps (update and draw calls), summed since the start.
  double StepMilliseconds() const { return _stepMs; }

  void Frame() {
    const double now = emscripten_get_now() / 1000.0;
    if (!_pacer.Due(now, ApplicationSettings::targetFrameRate)) return;
    if (_resized) FitCanvas();
    _keyboard.Tick();
    const float dt = _last < 0.0 ? 0.f : std::clamp(float(now - _last), 0.f, kLongestStep);
    _last = now;
    emscripten_webgl_make_context_current(_context);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const double before = emscripten_get_now();
    _world.Step(dt);  // draws in its render phase
    _stepMs += emscripten_get_now() - before;
    if (++_frames == 1) EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
    if (_world.QuitRequested()) Quit();
  }

 private:
  // A turned phone, a hidden address bar, a zoom: the canvas is measured again next frame.
  static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* game) {
    static_cast<BrowserGame*>(game)->_resized = true;
    return EM_FALSE;
  }

  // The drawing buffer follows the canvas's size on the page at the display's density.
  void FitCanvas() {
    _resized = false;
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size(_canvas.c_str(), &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, int(std::lround(cssW * ratio)));
    const int h = std::max(1, int(std::lround(cssH * ratio)));
    if (w == _width && h == _height) return;
    _width = w;
    _height = h;
    emscripten_set_canvas_element_size(_canvas.c_str(), w, h);
    _events.SetGeometry({float(cssW), float(cssH)}, {float(w), float(h)});
    _world.GetModule<Input>().SetScreen(w, h, kCssPixelsPerInch * float(ratio));
    _world.GetModule<RenderModule>().SetTargetSize({float(w), float(h)});
  }

  // A page cannot close itself: the frames stop and the page says so.
  void Quit() {
    Log::Info("The game has ended; reload the page to play again");
    emscripten_cancel_main_loop();
    EM_ASM(if (Module.onQuit) Module.onQuit(););
  }

  std::string _canvas;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context;
  std::unique_ptr<Renderer> _renderer;
  World _world;
  KeyboardControls _keyboard;
  BrowserInput _events;
  FramePacer _pacer;
  double _last = -1.0;
  int _width = 0, _height = 0;
  bool _resized = true;
  uint64_t _frames = 0;
  double _stepMs = 0.0;
};

// The page lives as long as the game, so the game is never torn down.
BrowserGame* g_game = nullptr;

void RunFrame(void* game) { static_cast<BrowserGame*>(game)->Frame(); }

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE CreateContext(const char* canvas) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_FALSE;  // the renderer smooths each camera's picture itself
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  return emscripten_webgl_create_context(canvas, &attributes);
}

}  // namespace

bool StartBrowserGame(const BrowserOptions& options) {
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = CreateContext(options.canvas);
  if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    Log::ErrorF("Browser: no WebGL 2 context on {} (error {}); the game needs WebGL 2", options.canvas, int(context));
    return false;
  }
  std::string error;
  std::unique_ptr<Renderer> renderer = Renderer::Create(error);
  if (!renderer) {
    Log::ErrorF("Browser: the renderer does not start: {}", error);
    return false;
  }
  Log::InfoF("Browser: {}", CurrentGlDescription());
  InstallBrowserAudio();
  g_game = new BrowserGame(options, context, std::move(renderer));
  if (!g_game->GetWorld().GetModule<SceneManager>().LoadNow(options.startScene)) {
    Log::ErrorF("Browser: scene {} does not load", options.startScene);
    return false;
  }
  // 0: the browser's animation frame; the pacer keeps the game's rate.
  emscripten_set_main_loop_arg(RunFrame, g_game, 0, EM_FALSE);
  return true;
}

}  // namespace tf::platform

// Probes for the page's tests (the browser test reads the game through them).
extern "C" {

// The active scene's name, "" before the game runs.
EMSCRIPTEN_KEEPALIVE const char* tilefall_scene() {
  static std::string name;
  name = tf::platform::g_game ? tf::platform::g_game->GetWorld().GetModule<tf::SceneManager>().ActiveSceneName() : "";
  return name.c_str();
}

// Frames stepped so far.
EMSCRIPTEN_KEEPALIVE double tilefall_frames() { return tf::platform::g_game ? double(tf::platform::g_game->Frames()) : 0.0; }

// Seconds of game time (unscaled) so far: tests wait in the game's time, not the machine's.
EMSCRIPTEN_KEEPALIVE double tilefall_game_time() {
  return tf::platform::g_game ? tf::platform::g_game->GetWorld().GetTime().unscaledTime : 0.0;
}

// Milliseconds spent stepping the world so far; with tilefall_frames, the cost of a frame in
// the game's own code, apart from the browser's compositing.
EMSCRIPTEN_KEEPALIVE double tilefall_step_ms() { return tf::platform::g_game ? tf::platform::g_game->StepMilliseconds() : 0.0; }

// Where an object ("#level1", "#kit/NextLevelCanvas/Panel/NextButton") is on the page, as
// "x y" in CSS pixels from the canvas's top-left; "" when there is no such object.
EMSCRIPTEN_KEEPALIVE const char* tilefall_locate(const char* ref) {
  static std::string answer;
  answer.clear();
  if (!tf::platform::g_game) return answer.c_str();
  tf::World& world = tf::platform::g_game->GetWorld();
  tf::Input& input = world.GetModule<tf::Input>();
  tf::ScriptContext ctx(world, 1.f / 60.f, "probe");
  tf::Object* target = ctx.FindObject(ref);
  if (!target) return answer.c_str();
  tf::Vec2 at{0.f};
  if (target->GetComponentInParent<tf::Canvas>()) {
    at = tf::ui::ScreenRectOf(*target, input.ScreenSize()).Center();
  } else if (tf::Camera* camera = tf::Camera::Main(world)) {
    const tf::Vec3 s = camera->WorldToScreenPoint(target->GetTransform().Position());
    at = {s.x, s.y};
  } else {
    return answer.c_str();
  }
  const double ratio = emscripten_get_device_pixel_ratio();
  answer = fmt::format("{} {}", double(at.x) / ratio, double(input.ScreenSize().y - at.y) / ratio);
  return answer.c_str();
}
}
