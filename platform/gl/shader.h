#pragma once
// A linked GL program from GLSL bodies written in the subset of GLSL 3.30 and GLSL ES 3.00: the
// version line (and, for ES, the default precision) is put in front for the current context.
#include <memory>
#include <string>
#include <string_view>

#include "platform/gl/gl_api.h"

namespace tf::platform {

class ShaderProgram {
 public:
  // Null with the compiler's or linker's message in `error` (naming `name`).
  static std::unique_ptr<ShaderProgram> Build(std::string_view name, std::string_view vertexBody,
                                              std::string_view fragmentBody, std::string& error);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  GLuint Id() const { return _id; }
  void Use() const { glUseProgram(_id); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

 private:
  explicit ShaderProgram(GLuint id) : _id(id) {}
  GLuint _id = 0;
};

// The source as compiled for this dialect.
std::string ShaderSource(GlDialect dialect, std::string_view body);

}  // namespace tf::platform
