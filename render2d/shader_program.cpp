#include "render2d/shader_program.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "graphics/gl_texture.h"
#include "render2d/shader_glsl.h"

namespace {

// A compiler's or linker's log on one line, so that a warning quoting it stays one line.
std::string OneLine(const GLchar* log) {
  std::string line;
  std::string_view rest(log);
  while (!rest.empty()) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view part = rest.substr(0, end);
    while (!part.empty() && (part.back() == '\r' || part.back() == ' ')) part.remove_suffix(1);
    if (!part.empty()) line += (line.empty() ? "" : "; ") + std::string(part);
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return line;
}

std::string ShaderLog(const TShaderGLApi& gl, GLuint shader) {
  GLint length = 0;
  gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<GLchar> text(static_cast<size_t>(length > 0 ? length : 1), 0);
  gl.GetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return OneLine(text.data());
}

GLuint Compile(const TShaderGLApi& gl, GLenum kind, const std::string& source, std::string& error) {
  const GLuint shader = gl.CreateShader(kind);
  // With its length, so that a zero byte in a game's source is a compile error, not an end.
  const GLchar* text = source.data();
  const auto length = static_cast<GLint>(source.size());
  gl.ShaderSource(shader, 1, &text, &length);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
          " shader does not compile: " + ShaderLog(gl, shader);
  gl.DeleteShader(shader);
  return 0;
}

}  // namespace

std::string TShaderProgram::Build(const TShaderGLApi& gl, bool textured, bool cut) {
  const bool es = CurrentContextIsGLES();
  return BuildFrom(gl, VertexShaderSource(es), BuiltInFragmentSource(es, textured, cut));
}

std::string TShaderProgram::BuildEffect(const TShaderGLApi& gl, const std::string& effect) {
  const bool es = CurrentContextIsGLES();
  return BuildFrom(gl, VertexShaderSource(es), EffectFragmentSource(es, effect));
}

void TShaderProgram::Delete(const TShaderGLApi& gl) {
  if (Program != 0) gl.DeleteProgram(Program);
  Program = 0;
}

std::string TShaderProgram::BuildFrom(const TShaderGLApi& gl, const std::string& vertexSource,
                                      const std::string& fragmentSource) {
  std::string error;
  const GLuint vertex = Compile(gl, GL_VERTEX_SHADER, vertexSource, error);
  if (vertex == 0) return error;
  const GLuint fragment = Compile(gl, GL_FRAGMENT_SHADER, fragmentSource, error);
  if (fragment == 0) {
    gl.DeleteShader(vertex);
    return error;
  }
  const GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vertex);
  gl.AttachShader(program, fragment);
  gl.BindAttribLocation(program, kPosition, "qx_position");
  gl.BindAttribLocation(program, kTexCoord, "qx_texCoord");
  gl.BindAttribLocation(program, kColor, "qx_color");
  gl.LinkProgram(program);
  // The program keeps the shaders it was linked from.
  gl.DeleteShader(vertex);
  gl.DeleteShader(fragment);
  GLint ok = GL_FALSE;
  gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<GLchar> text(static_cast<size_t>(length > 0 ? length : 1), 0);
    gl.GetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    gl.DeleteProgram(program);
    return "shader program does not link: " + OneLine(text.data());
  }
  Program = program;
  Projection = gl.GetUniformLocation(program, "qx_projection");
  AlphaCut = gl.GetUniformLocation(program, "qx_alphaCut");
  PixelY = gl.GetUniformLocation(program, "qx_pixelY");
  ImageTexelSize = gl.GetUniformLocation(program, "imageTexelSize");
  ImageUvMax = gl.GetUniformLocation(program, "imageUvMax");
  gl.UseProgram(program);
  gl.Uniform1i(gl.GetUniformLocation(program, "qx_texture"), 0);
  gl.UseProgram(0);
  return {};
}
