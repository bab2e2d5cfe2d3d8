#include "platform/gl/gl_api.h"

#include <fmt/format.h>

namespace tf::platform {

#ifdef __EMSCRIPTEN__
// The browser's context is WebGL 2, which is OpenGL ES 3.0.
GlDialect CurrentGlDialect() { return GlDialect::Es30; }
bool CurrentGlIsUsable(std::string&) { return true; }
#else
GlDialect CurrentGlDialect() { return epoxy_is_desktop_gl() ? GlDialect::Desktop33 : GlDialect::Es30; }

bool CurrentGlIsUsable(std::string& whyNot) {
  const int version = epoxy_gl_version();  // 33 for 3.3
  const bool desktop = epoxy_is_desktop_gl();
  if ((desktop && version >= 33) || (!desktop && version >= 30)) return true;
  whyNot = fmt::format("the context offers {} {}.{}, the renderer needs OpenGL 3.3 or OpenGL ES 3.0",
                       desktop ? "OpenGL" : "OpenGL ES", version / 10, version % 10);
  return false;
}
#endif

std::string CurrentGlDescription() {
  auto text = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return fmt::format("{} on {}", text(GL_VERSION), text(GL_RENDERER));
}

void UploadStream(GLenum target, const GlBuffer& buffer, size_t& capacity, const void* data, size_t bytes) {
  glBindBuffer(target, buffer.Id());
  if (bytes > capacity) {
    size_t grown = capacity ? capacity : 4096;
    while (grown < bytes) grown *= 2;
    capacity = grown;
  }
  // Re-specifying the storage lets the driver hand out a fresh block instead of waiting for
  // the previous frame's draws to finish with the old one.
  glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace tf::platform
