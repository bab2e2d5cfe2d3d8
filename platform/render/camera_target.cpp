#include "platform/render/camera_target.h"

#include <algorithm>

#include "platform/gl/render_target.h"

namespace tf::platform {

namespace {
// Rectangles given in pixels of the target.
constexpr const char* kPixelsVertex = R"(
layout(location = 0) in vec2 aPixel;
uniform vec2 uTexel;
void main() {
  gl_Position = vec4(aPixel * uTexel * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Fast approximate anti-aliasing: where the brightness around a pixel changes sharply, the
// direction of the edge is estimated from the four diagonal neighbours and the picture is
// blended along that edge (two samples near the pixel, and two further out unless those bring
// in a brightness the neighbourhood does not have). Samples stay inside the camera's viewport.
constexpr const char* kFxaaFragment = R"(
uniform sampler2D uPicture;
uniform vec2 uTexel;
uniform vec4 uBounds;
uniform ivec4 uPixels;
out vec4 fragColor;
const float kEdgeThreshold = 0.063;
const float kEdgeThresholdMin = 0.0312;
const float kReduceMul = 0.125;
const float kReduceMin = 0.0078125;
const float kSpanMax = 8.0;
// Whole pixels are read without filtering (most pixels need nothing else); the blend along an
// edge reads between pixels.
vec3 Pixel(ivec2 p) { return texelFetch(uPicture, clamp(p, uPixels.xy, uPixels.zw), 0).rgb; }
vec3 At(vec2 uv) { return texture(uPicture, clamp(uv, uBounds.xy, uBounds.zw)).rgb; }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec3 centre = Pixel(p);
  float lc = Luma(centre);
  float lul = Luma(Pixel(p + ivec2(-1, 1)));
  float lur = Luma(Pixel(p + ivec2(1, 1)));
  float ldl = Luma(Pixel(p + ivec2(-1, -1)));
  float ldr = Luma(Pixel(p + ivec2(1, -1)));
  float lmin = min(lc, min(min(lul, lur), min(ldl, ldr)));
  float lmax = max(lc, max(max(lul, lur), max(ldl, ldr)));
  // Away from an edge the copy already on the screen stays.
  if (lmax - lmin < max(kEdgeThresholdMin, lmax * kEdgeThreshold)) discard;
  // Along the edge: across the vertical change and against the horizontal one.
  vec2 dir = vec2((lul + lur) - (ldl + ldr), (lul + ldl) - (lur + ldr));
  float reduce = max((lul + lur + ldl + ldr) * 0.25 * kReduceMul, kReduceMin);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-kSpanMax), vec2(kSpanMax)) * uTexel;
  vec2 uv = gl_FragCoord.xy * uTexel;
  vec3 near = 0.5 * (At(uv + dir * (1.0 / 3.0 - 0.5)) + At(uv + dir * (2.0 / 3.0 - 0.5)));
  vec3 wide = near * 0.5 + 0.25 * (At(uv - dir * 0.5) + At(uv + dir * 0.5));
  float lw = Luma(wide);
  fragColor = vec4((lw < lmin || lw > lmax) ? near : wide, 1.0);
}
)";

}  // namespace

// One framebuffer with its colour and depth: the plain one keeps its colour in a texture that
// the passes read, the multisampled one in a renderbuffer that is resolved into the plain one.
struct CameraTarget::Buffers {
  GLuint fbo = 0, colourBuffer = 0, depth = 0;
  GlTexture colourTexture;
  bool complete = false;

  Buffers(int width, int height, int samples) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (samples > 0) {
      colourBuffer = NewRenderbuffer(GL_RGBA8, width, height, samples);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
    } else {
      glBindTexture(GL_TEXTURE_2D, colourTexture.Id());
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture.Id(), 0);
    }
    depth = NewRenderbuffer(GL_DEPTH_COMPONENT24, width, height, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  ~Buffers() {
    glDeleteFramebuffers(1, &fbo);
    const GLuint rbs[] = {colourBuffer, depth};
    glDeleteRenderbuffers(2, rbs);
  }
  Buffers(const Buffers&) = delete;
  Buffers& operator=(const Buffers&) = delete;
};

std::unique_ptr<CameraTarget> CameraTarget::Create(std::string& error) {
  std::unique_ptr<CameraTarget> t(new CameraTarget());
  t->_fxaa = ShaderProgram::Build("fxaa", kPixelsVertex, kFxaaFragment, error);
  if (!t->_fxaa) return nullptr;
  t->_cellsVao = std::make_unique<GlVertexArray>();
  t->_cellsBuffer = std::make_unique<GlBuffer>();
  glBindVertexArray(t->_cellsVao->Id());
  glBindBuffer(GL_ARRAY_BUFFER, t->_cellsBuffer->Id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
  glBindVertexArray(0);
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  t->_samples = std::clamp(kMultisamples, 0, int(maxSamples));
  return t;
}

CameraTarget::~CameraTarget() = default;

// The buffers follow the screen's size; the multisampled ones are made only once a camera
// wants them.
bool CameraTarget::Fit(int width, int height, bool multisampled) {
  if (width != _width || height != _height) {
    _plain.reset();
    _multisampled.reset();
    _width = width;
    _height = height;
  }
  if (!_plain) _plain = std::make_unique<Buffers>(width, height, 0);
  if (multisampled && !_multisampled) _multisampled = std::make_unique<Buffers>(width, height, _samples);
  return _plain->complete && (!multisampled || _multisampled->complete);
}

bool CameraTarget::Begin(Vec2 size, bool fxaa) {
  const int width = int(size.x), height = int(size.y);
  if (width <= 0 || height <= 0) return false;
  _fxaaNow = fxaa;
  const bool multisampled = !fxaa && _samples > 0;
  if (!Fit(width, height, multisampled)) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled ? _multisampled->fbo : _plain->fbo);
  return true;
}

// The picture is copied onto the screen as it is; FXAA then redraws the pixels on an edge in
// the rectangles where something was drawn (the others are discarded).
void CameraTarget::Finish(GLuint screen, const Rect& viewport, const std::vector<Rect>& drawn, RenderStats& stats) {
  const GLint x = GLint(viewport.x), y = GLint(viewport.y);
  const GLsizei w = GLsizei(viewport.width), h = GLsizei(viewport.height);
  glDisable(GL_SCISSOR_TEST);  // it would cut the copies
  if (!_fxaaNow && _multisampled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _multisampled->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _plain->fbo);
    glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _plain->fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screen);
  glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, screen);
  if (!_fxaaNow || w < 1 || h < 1 || drawn.empty()) return;
  glViewport(0, 0, GLsizei(_width), GLsizei(_height));
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  _fxaa->Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _plain->colourTexture.Id());
  glUniform1i(_fxaa->Uniform("uPicture"), 0);
  const float tw = 1.f / float(_width), th = 1.f / float(_height);
  glUniform2f(_fxaa->Uniform("uTexel"), tw, th);
  // Texel centres of the viewport's edge: nothing beyond it was drawn for this camera.
  glUniform4f(_fxaa->Uniform("uBounds"), (float(x) + 0.5f) * tw, (float(y) + 0.5f) * th,
              (float(x + w) - 0.5f) * tw, (float(y + h) - 0.5f) * th);
  glUniform4i(_fxaa->Uniform("uPixels"), x, y, x + w - 1, y + h - 1);
  _corners.clear();
  _corners.reserve(6 * drawn.capacity());  // the most runs the region keeps room for: once
  for (const Rect& r : drawn) {
    const Vec2 lo = r.Min(), hi = r.Max();
    _corners.insert(_corners.end(), {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}});
  }
  glBindVertexArray(_cellsVao->Id());
  UploadStream(GL_ARRAY_BUFFER, *_cellsBuffer, _cellsCapacity, _corners.data(), _corners.size() * sizeof(Vec2));
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(_corners.size()));
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  ++stats.drawCalls;
}

}  // namespace tf::platform
