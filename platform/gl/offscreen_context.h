#pragma once
// A GL context without a window, through EGL (Mesa's surfaceless platform when present, so no
// display server is needed): OpenGL 3.3 core, or OpenGL ES 3.0 when that is all there is or
// when TILEFALL_GL=es asks for it. Drawing goes to a RenderTarget.
#include <memory>
#include <string>

namespace tf::platform {

class OffscreenContext {
 public:
  // Null with the reason in `whyNot` when this machine has no usable GL (no EGL library, no
  // driver, too old a version). Makes the new context current.
  static std::unique_ptr<OffscreenContext> Create(std::string& whyNot);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  bool MakeCurrent();

 private:
  OffscreenContext() = default;
  void* _display = nullptr;
  void* _context = nullptr;
};

}  // namespace tf::platform
