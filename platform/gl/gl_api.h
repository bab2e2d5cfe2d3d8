#pragma once
// The OpenGL the renderer uses: the subset shared by OpenGL 3.3 core and OpenGL ES 3.0, so the
// same code serves the desktop and the browser (WebGL 2). Functions come through libepoxy on the
// desktop and from emscripten's GLES 3 headers in the browser.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// Desktop-only switch (ES always honours gl_PointSize); named so the shared code compiles.
#define GL_PROGRAM_POINT_SIZE 0x8642
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace tf::platform {

enum class GlDialect { Desktop33, Es30 };

// The dialect of the context current on this thread.
GlDialect CurrentGlDialect();
// Whether the current context offers what the renderer needs; why not in `whyNot`.
bool CurrentGlIsUsable(std::string& whyNot);
// "OpenGL 4.5 (Core Profile) Mesa 22.3.6, llvmpipe ..." for logs.
std::string CurrentGlDescription();

// Owners of GL names, deleted with them (the context must still be current then).
class GlBuffer {
 public:
  GlBuffer() { glGenBuffers(1, &_id); }
  ~GlBuffer() { glDeleteBuffers(1, &_id); }
  GlBuffer(const GlBuffer&) = delete;
  GlBuffer& operator=(const GlBuffer&) = delete;
  GLuint Id() const { return _id; }

 private:
  GLuint _id = 0;
};

class GlVertexArray {
 public:
  GlVertexArray() { glGenVertexArrays(1, &_id); }
  ~GlVertexArray() { glDeleteVertexArrays(1, &_id); }
  GlVertexArray(const GlVertexArray&) = delete;
  GlVertexArray& operator=(const GlVertexArray&) = delete;
  GLuint Id() const { return _id; }

 private:
  GLuint _id = 0;
};

class GlTexture {
 public:
  GlTexture() { glGenTextures(1, &_id); }
  ~GlTexture() { glDeleteTextures(1, &_id); }
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;
  GLuint Id() const { return _id; }

 private:
  GLuint _id = 0;
};

// Uploads `bytes` into a stream buffer, growing it (to a power of two) only when it is too small,
// so a steady frame reuses the same storage.
void UploadStream(GLenum target, const GlBuffer& buffer, size_t& capacity, const void* data, size_t bytes);

}  // namespace tf::platform
