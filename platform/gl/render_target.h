#pragma once
// An offscreen picture to draw into: colour and depth, multisampled when the driver allows,
// resolved into plain pixels for reading back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/gl_api.h"

namespace tf::platform {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // rows from the top, 4 bytes a pixel
  // The pixel at x from the left and y from the top.
  const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// A renderbuffer of that format and size, multisampled when `samples` > 0; bound on return.
GLuint NewRenderbuffer(GLenum format, int width, int height, int samples);

class RenderTarget {
 public:
  // Null with the reason when the framebuffer cannot be made (size beyond the driver's limits).
  static std::unique_ptr<RenderTarget> Create(int width, int height, int samples, std::string& whyNot);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int Width() const { return _width; }
  int Height() const { return _height; }
  void Bind() const;
  // Resolves the samples and reads the picture.
  void Read(RgbaImage& out) const;

 private:
  RenderTarget() = default;
  int _width = 0, _height = 0, _samples = 0;
  GLuint _drawFbo = 0, _resolveFbo = 0;
  GLuint _colour = 0, _depth = 0, _resolved = 0;
};

}  // namespace tf::platform
