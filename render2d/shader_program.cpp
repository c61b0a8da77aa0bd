#include "render2d/shader_program.h"

#include <vector>

namespace {

constexpr const char* kDesktopHeader = "#version 120\n";

constexpr const char* kVertexSource = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  v_texCoord = a_texCoord;
  v_color = a_color;
  gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

constexpr const char* kFragmentSource = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D u_texture;
uniform float u_textured;
uniform float u_alphaCut;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  vec4 colour = v_color;
  if (u_textured > 0.5) colour *= texture2D(u_texture, v_texCoord);
  if (colour.a < u_alphaCut) discard;
  gl_FragColor = colour;
}
)";

std::string ShaderLog(const TShaderGLApi& gl, GLuint shader) {
  GLint length = 0;
  gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<GLchar> text(static_cast<size_t>(length > 0 ? length : 1), 0);
  gl.GetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

GLuint Compile(const TShaderGLApi& gl, GLenum kind, const char* source, std::string& error) {
  const GLuint shader = gl.CreateShader(kind);
  const GLchar* parts[] = {kDesktopHeader, source};
  gl.ShaderSource(shader, 2, parts, nullptr);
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

std::string TShaderProgram::Build(const TShaderGLApi& gl) {
  std::string error;
  const GLuint vertex = Compile(gl, GL_VERTEX_SHADER, kVertexSource, error);
  if (vertex == 0) return error;
  const GLuint fragment = Compile(gl, GL_FRAGMENT_SHADER, kFragmentSource, error);
  if (fragment == 0) {
    gl.DeleteShader(vertex);
    return error;
  }
  const GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vertex);
  gl.AttachShader(program, fragment);
  gl.BindAttribLocation(program, kPosition, "a_position");
  gl.BindAttribLocation(program, kTexCoord, "a_texCoord");
  gl.BindAttribLocation(program, kColor, "a_color");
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
    return std::string("shader program does not link: ") + text.data();
  }
  Program = program;
  Projection = gl.GetUniformLocation(program, "u_projection");
  Textured = gl.GetUniformLocation(program, "u_textured");
  AlphaCut = gl.GetUniformLocation(program, "u_alphaCut");
  gl.UseProgram(program);
  gl.Uniform1i(gl.GetUniformLocation(program, "u_texture"), 0);
  gl.UseProgram(0);
  return {};
}
