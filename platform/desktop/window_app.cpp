/*
 * Runs the game in an SDL window with an OpenGL context. RunWindow starts SDL and opens the
 * window, PlayIn sets up the renderer, sound and world, and Loop takes events, steps the world,
 * swaps and waits until the window closes or the game quits. Lifetimes are nested: the world ends
 * before the mixer and the renderer, those before the GL context, and the context before SDL_Quit,
 * so each teardown still has what it depends on.
 */
#include "platform/desktop/window_app.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fmt/format.h>

#include "engine/core/application_settings.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/core/url_opener.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/desktop/system_url_opener.h"
#include "platform/desktop/frame_limiter.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/render_target.h"
#include "platform/image/png_file.h"
#include "platform/input/keyboard_controls.h"
#include "platform/input/sdl_input.h"
#include "platform/render/renderer.h"

namespace tf::platform {

namespace {

struct GlAttempt {
  bool es;
};

// The window and its GL context, closed together.
class GlWindow {
 public:
  // The context goes before the window it was made for; both are null when no attempt succeeded.
  ~GlWindow() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
  }
  bool Open(const WindowOptions& options, std::string& error);
  SDL_Window* Window() const { return _window; }
  Vec2 Points() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {float(w), float(h)};
  }
  // Drawable size, which differs from the size in points on a high-density display: 540 by 960
  // points can be 1080 by 1920 pixels.
  Vec2 Pixels() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {float(w), float(h)};
  }

 private:
  bool Try(const GlAttempt& a, int w, int h);
  SDL_Window* _window = nullptr;
  SDL_GLContext _context = nullptr;
};

// A 9:16 window that takes most of the display's height.
void DefaultSize(int& w, int& h) {
  // These bounds stand when SDL cannot tell the display's: 720 high gives a window 633 high and
  // 633 * 9 / 16 = 356 wide.
  SDL_Rect usable{0, 0, 1280, 720};
  SDL_GetDisplayUsableBounds(0, &usable);
  h = std::max(480, int(float(usable.h) * 0.88f));
  w = h * 9 / 16;
}

bool GlWindow::Try(const GlAttempt& a, int w, int h) {
  // Attributes are global to SDL and are read when the window and context are made, so they are
  // cleared of the previous attempt and set before either exists.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Not multisampled: the renderer smooths each camera's picture itself (FXAA or its own
  // multisampled buffers), and the canvases are drawn sharp on top.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  _window = SDL_CreateWindow("tilefall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!_window) return false;
  _context = SDL_GL_CreateContext(_window);
  std::string why;
  // A context can be created and still be too old for the renderer, so its version is checked
  // before the attempt counts. A failed attempt drops the window too, because the next one needs
  // it made with other attributes.
  if (_context && CurrentGlIsUsable(why)) return true;
  if (_context) SDL_GL_DeleteContext(_context);
  SDL_DestroyWindow(_window);
  _context = nullptr;
  _window = nullptr;
  return false;
}

bool GlWindow::Open(const WindowOptions& options, std::string& error) {
  int w = options.width, h = options.height;
  // One missing dimension replaces both, so the default keeps its 9:16 shape.
  if (w <= 0 || h <= 0) DefaultSize(w, h);
  const char* wanted = std::getenv("TILEFALL_GL");
  // Setting TILEFALL_GL to "es" skips the desktop attempt; otherwise desktop GL is tried first and
  // ES second.
  const bool esOnly = wanted && std::strcmp(wanted, "es") == 0;
  const GlAttempt attempts[] = {{false}, {true}};
  for (const GlAttempt& a : attempts) {
    if (esOnly && !a.es) continue;
    if (Try(a, w, h)) {
      // Swaps wait for the display's refresh where the driver allows it; where it refuses, the
      // frame limiter alone sets the pace.
      if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
      return true;
    }
  }
  error = fmt::format("no OpenGL 3.3 or OpenGL ES 3.0 window could be made: {}", SDL_GetError());
  return false;
}

float DisplayDpi(SDL_Window* window, float pixelsPerPoint) {
  float ddpi = 0.f;
  // Falls back to 96 when SDL has no usable figure; at two pixels per point that becomes 192.
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0.f)) ddpi = 96.f;
  return ddpi * pixelsPerPoint;
}

void SaveWindowPicture(Vec2 pixels) {
  RgbaImage image;
  image.width = int(pixels.x);
  image.height = int(pixels.y);
  image.pixels.resize(size_t(image.width) * size_t(image.height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  const size_t row = size_t(image.width) * 4;
  // GL returns the bottom row first and a PNG starts at the top, so rows trade places around the
  // middle; with five rows, 0 and 4 swap, 1 and 3 swap, and 2 stays.
  for (int y = 0; y < image.height / 2; ++y) {
    std::swap_ranges(image.pixels.begin() + long(size_t(y) * row), image.pixels.begin() + long(size_t(y + 1) * row),
                     image.pixels.begin() + long(size_t(image.height - 1 - y) * row));
  }
  // The window's alpha is whatever blending left there, so it is made opaque to keep the picture
  // from showing through.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  // The first free name: pictures of an earlier run are never replaced.
  std::string error;
  if (const auto path = WritePngUnderFreeName("tilefall-window", image, error)) {
    Log::InfoF("Saved a picture of the window: {}", *path);
  } else {
    Log::Error(error);
  }
}

// The frame loop; returns when the window closes or the game quits.
void Loop(World& world, GlWindow& window, SdlInput& events, KeyboardControls& keyboard) {
  Input& input = world.GetModule<Input>();
  RenderModule& render = world.GetModule<RenderModule>();
  FrameLimiter limiter;
  const double ticks = double(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  // Starts at zero so that the first pass always sees a change and passes the sizes on before the
  // first step.
  Vec2 pixels{0.f};
  bool closing = false;
  while (!closing && !world.QuitRequested()) {
    const Vec2 points = window.Points();
    const Vec2 now = window.Pixels();
    // A size of zero is ignored, and the last real size stays in force.
    if (now != pixels && now.x > 0.f && now.y > 0.f) {
      pixels = now;
      events.SetGeometry(points, pixels);
      input.SetScreen(int(pixels.x), int(pixels.y), DisplayDpi(window.Window(), pixels.x / std::max(points.x, 1.f)));
      render.SetTargetSize(pixels);
    }
    bool picture = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // Handle stands before the || so that events still queued after a close request are handled
      // too.
      closing = events.Handle(e) || closing;
      if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F12 && !e.key.repeat) picture = true;
    }
    keyboard.Tick();
    const Uint64 counter = SDL_GetPerformanceCounter();
    // After a stall of 3 s the game moves on by 0.1 s only.
    const float dt = std::clamp(float(double(counter - last) / ticks), 0.f, 0.1f);  // a stall is not a leap
    last = counter;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    world.Step(dt);  // draws in its render phase
    // Read before the swap, since the back buffer's content is undefined after it.
    if (picture) SaveWindowPicture(pixels);
    SDL_GL_SwapWindow(window.Window());
    // Set again each frame so that a rate the game changes while running takes effect.
    limiter.SetFramesPerSecond(ApplicationSettings::targetFrameRate);
    // Measured after the swap, so time spent waiting for the display counts towards the frame and
    // is not waited twice.
    const double wait = limiter.Delay(double(SDL_GetPerformanceCounter()) / ticks);
    if (wait > 0.0005) SDL_Delay(Uint32(std::lround(wait * 1000.0)));
  }
}

int PlayIn(GlWindow& window, int startScene) {
  std::string error;
  std::unique_ptr<Renderer> renderer = Renderer::Create(error);
  if (!renderer) {
    std::fprintf(stderr, "tilefall: the renderer does not start: %s\n", error.c_str());
    return 1;
  }
  Log::InfoF("Window: {}", CurrentGlDescription());
  InstallMixerAudio();
  InstallSystemUrlOpener();
  int status = 0;
  {
    // The inner block destroys the input objects and then the world while the renderer and mixer
    // still exist.
    World world;
    world.GetModule<RenderModule>().SetRenderer(renderer.get());
    KeyboardControls keyboard(world);
    SdlInput events(world.GetModule<Input>(), &keyboard);
    if (!world.GetModule<SceneManager>().LoadNow(startScene)) {
      std::fprintf(stderr, "tilefall: scene %d does not load\n", startScene);
      status = 1;
    } else {
      Loop(world, window, events, keyboard);
    }
    // Done on both paths, loaded or not, so the world never ends with the renderer attached.
    world.GetModule<RenderModule>().SetRenderer(nullptr);
  }
  UrlOpener::Set(nullptr);
  RemoveMixerAudio();  // the world's sounds are gone; the mixer goes before SDL does
  return status;
}
}  // namespace

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x && *x) || (wayland && *wayland);
}

int RunWindow(const WindowOptions& options) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as touches only
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "tilefall: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  // Stays 1 unless the window opens; the block below closes window and context before SDL_Quit.
  int status = 1;
  {
    GlWindow window;
    std::string error;
    if (window.Open(options, error)) {
      status = PlayIn(window, options.startScene);
    } else {
      std::fprintf(stderr, "tilefall: %s\n", error.c_str());
    }
  }
  SDL_Quit();
  return status;
}

}  // namespace tf::platform
