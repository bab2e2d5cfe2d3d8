/*
 * Turns two GLSL bodies into a linked program. Build asks for the current dialect, ShaderSource
 * puts the matching head before each body, Compile makes the two stages, and the link joins them.
 * When a stage or the link fails, the objects made so far are deleted and the driver's message,
 * fetched by InfoLog, ends up in `error`.
 */
#include "platform/gl/shader.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace tf::platform {

namespace {
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The length GL reports counts the terminating zero. Without a log it is 0, and the single
  // zeroed byte kept here gives an empty string.
  std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
  if (program) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  return std::string(log.data());
}

GLuint Compile(GLenum stage, const std::string& source, std::string_view name, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error = fmt::format("shader '{}' ({}): {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false));
  glDeleteShader(shader);
  return 0;
}
}  // namespace

std::string ShaderSource(GlDialect dialect, std::string_view body) {
  const char* head = dialect == GlDialect::Es30 ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
                                                : "#version 330 core\n";
  return std::string(head) + std::string(body);
}

std::unique_ptr<ShaderProgram> ShaderProgram::Build(std::string_view name, std::string_view vertexBody,
                                                    std::string_view fragmentBody, std::string& error) {
  const GlDialect dialect = CurrentGlDialect();
  const GLuint vs = Compile(GL_VERTEX_SHADER, ShaderSource(dialect, vertexBody), name, error);
  if (!vs) return nullptr;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, ShaderSource(dialect, fragmentBody), name, error);
  if (!fs) {
    glDeleteShader(vs);
    return nullptr;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here and go with the program, which leaves one
  // name to own.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = fmt::format("shader '{}' (link): {}", name, InfoLog(program, true));
    glDeleteProgram(program);
    return nullptr;
  }
  return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(_id); }

}  // namespace tf::platform
