#pragma once
// Pictures of a world without a window: an offscreen GL context, a framebuffer of the picture's
// size and a renderer, attached to a world's render phase. Used by `tilefall shot`, the demo of
// a machine without a display, the benchmark and the tests.
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "platform/gl/offscreen_context.h"
#include "platform/gl/render_target.h"
#include "platform/render/renderer.h"

namespace tf::platform {

class OffscreenRenderer {
 public:
  // The picture itself is plain: the renderer smooths each camera's picture on its own
  // (camera_target.h) before the canvases are drawn onto it.
  static constexpr int kSamples = 0;

  // Null with the reason when there is no usable GL or the size cannot be drawn.
  static std::unique_ptr<OffscreenRenderer> Create(int width, int height, std::string& whyNot);
  ~OffscreenRenderer();

  // Gives the world this picture's size as its screen and draws into the picture in its render
  // phase (every frame, or only on Picture when `everyFrame` is off). A world that outlives this
  // renderer must be detached first: world.GetModule<RenderModule>().SetRenderer(nullptr).
  void Attach(World& world, bool everyFrame);
  // The world as it is now.
  void Picture(World& world, RgbaImage& out);

  Renderer& GetRenderer() { return *_renderer; }
  int Width() const { return _target->Width(); }
  int Height() const { return _target->Height(); }

 private:
  OffscreenRenderer() = default;
  // Destroyed in reverse: GL objects go while their context is still there.
  std::unique_ptr<OffscreenContext> _context;
  std::unique_ptr<RenderTarget> _target;
  std::unique_ptr<Renderer> _renderer;
};

}  // namespace tf::platform
