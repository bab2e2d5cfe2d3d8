#pragma once
// Where a camera's picture is drawn before it reaches the screen. A camera that asks for FXAA
// (engine/render/post_process.h) is drawn into a plain picture that one full-screen pass
// smooths onto the screen; any other is drawn 4x multisampled and resolved onto it. So the
// screen itself (window, offscreen picture, browser canvas) is never multisampled, and the
// canvases drawn on it afterwards are never smoothed twice.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/rect.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/shader.h"
#include "platform/render/scene_renderer.h"

namespace tf::platform {

class CameraTarget {
 public:
  static constexpr int kMultisamples = 4;

  // Null with the reason when the shaders do not build.
  static std::unique_ptr<CameraTarget> Create(std::string& error);
  ~CameraTarget();
  CameraTarget(const CameraTarget&) = delete;
  CameraTarget& operator=(const CameraTarget&) = delete;

  // Binds the picture to draw one camera into, of the screen's size. False when no such
  // picture can be made (the camera is then drawn straight onto the screen).
  bool Begin(Vec2 size, bool fxaa);
  // Puts the camera's viewport of the picture onto `screen` (a framebuffer) and leaves that bound;
  // FXAA looks for edges inside the `drawn` rectangles (pixels) alone.
  void Finish(GLuint screen, const Rect& viewport, const std::vector<Rect>& drawn, RenderStats& stats);

 private:
  struct Buffers;
  CameraTarget() = default;
  bool Fit(int width, int height, bool multisampled);

  std::unique_ptr<ShaderProgram> _fxaa;
  std::unique_ptr<GlVertexArray> _cellsVao;
  std::unique_ptr<GlBuffer> _cellsBuffer;
  size_t _cellsCapacity = 0;
  std::vector<Vec2> _corners;  // two triangles for each drawn rectangle
  std::unique_ptr<Buffers> _plain, _multisampled;
  int _width = 0, _height = 0, _samples = 0;
  bool _fxaaNow = false;
};

}  // namespace tf::platform
