/*
 * Drawing goes into one framebuffer, possibly multisampled, and reading goes through a second,
 * single-sampled one, because glReadPixels cannot read multisampled pixels. Create builds and
 * checks both, Bind directs drawing to the first, and Read resolves it into the second, copies the
 * bytes out and flips the rows. These calls change the framebuffer binding, and need the context
 * the target was made in to be current.
 */
#include "platform/gl/render_target.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

namespace tf::platform {

GLuint NewRenderbuffer(GLenum format, int width, int height, int samples) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  if (samples > 0) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  }
  return rb;
}

std::unique_ptr<RenderTarget> RenderTarget::Create(int width, int height, int samples, std::string& whyNot) {
  GLint maxSize = 0, maxSamples = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Checked before anything is created, so a refused size leaves no GL names behind.
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    whyNot = fmt::format("a picture of {}x{} is outside what the driver draws (1 to {} a side)", width, height, maxSize);
    return nullptr;
  }
  std::unique_ptr<RenderTarget> t(new RenderTarget());
  t->_width = width;
  t->_height = height;
  // A request beyond the driver's limit is lowered, not refused: 16 with a limit of 4 gives 4, and
  // a negative count gives 0. Colour and depth must share the result, or the framebuffer is
  // incomplete.
  t->_samples = std::clamp(samples, 0, int(maxSamples));
  t->_colour = NewRenderbuffer(GL_RGBA8, width, height, t->_samples);
  t->_depth = NewRenderbuffer(GL_DEPTH24_STENCIL8, width, height, t->_samples);
  glGenFramebuffers(1, &t->_drawFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t->_drawFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->_colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t->_depth);
  const GLenum drawStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  t->_resolved = NewRenderbuffer(GL_RGBA8, width, height, 0);
  glGenFramebuffers(1, &t->_resolveFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t->_resolveFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->_resolved);
  const GLenum resolveStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // On this way out the destructor of `t` deletes the names made above.
  if (drawStatus != GL_FRAMEBUFFER_COMPLETE || resolveStatus != GL_FRAMEBUFFER_COMPLETE) {
    whyNot = fmt::format("the offscreen framebuffer is incomplete (0x{:x}, 0x{:x})", drawStatus, resolveStatus);
    return nullptr;
  }
  return t;
}

RenderTarget::~RenderTarget() {
  glDeleteFramebuffers(1, &_drawFbo);
  glDeleteFramebuffers(1, &_resolveFbo);
  const GLuint rbs[] = {_colour, _depth, _resolved};
  glDeleteRenderbuffers(3, rbs);
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, _drawFbo);
  glViewport(0, 0, _width, _height);
}

void RenderTarget::Read(RgbaImage& out) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
  // Both rectangles are the same size because a multisampled blit may not scale.
  glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo);
  out.width = _width;
  out.height = _height;
  out.pixels.resize(size_t(_width) * size_t(_height) * 4);
  // With an alignment of 8, a row of 3 pixels (12 bytes) would be padded to 16 and overrun the
  // vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
  // What is on screen is opaque, whatever alpha the blending left behind.
  for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
  // GL rows start at the bottom; pictures start at the top.
  const size_t row = size_t(_width) * 4;
  std::vector<uint8_t> swap(row);
  // Stopping at half the height swaps each pair once: of 5 rows, 0 goes with 4 and 1 with 3, while
  // row 2 stays.
  for (int y = 0; y < _height / 2; ++y) {
    uint8_t* a = &out.pixels[size_t(y) * row];
    uint8_t* b = &out.pixels[size_t(_height - 1 - y) * row];
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, _drawFbo);
}

}  // namespace tf::platform
