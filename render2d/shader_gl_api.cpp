#include "render2d/shader_gl_api.h"

#include <cstdio>
#include <cstring>

#include "platform/gl_context.h"

namespace {

template <class F>
bool Load(F& function, const char* name) {
  function = reinterpret_cast<F>(LookUpGLFunction(name));
  return function != nullptr;
}

bool LoadAll(TShaderGLApi& f) {
  return Load(f.CreateShader, "glCreateShader") && Load(f.ShaderSource, "glShaderSource") &&
         Load(f.CompileShader, "glCompileShader") && Load(f.GetShaderiv, "glGetShaderiv") &&
         Load(f.GetShaderInfoLog, "glGetShaderInfoLog") && Load(f.DeleteShader, "glDeleteShader") &&
         Load(f.CreateProgram, "glCreateProgram") && Load(f.AttachShader, "glAttachShader") &&
         Load(f.BindAttribLocation, "glBindAttribLocation") &&
         Load(f.LinkProgram, "glLinkProgram") && Load(f.GetProgramiv, "glGetProgramiv") &&
         Load(f.GetProgramInfoLog, "glGetProgramInfoLog") &&
         Load(f.DeleteProgram, "glDeleteProgram") && Load(f.UseProgram, "glUseProgram") &&
         Load(f.GetUniformLocation, "glGetUniformLocation") && Load(f.Uniform1i, "glUniform1i") &&
         Load(f.Uniform1f, "glUniform1f") && Load(f.Uniform2f, "glUniform2f") &&
         Load(f.Uniform3f, "glUniform3f") && Load(f.Uniform4f, "glUniform4f") &&
         Load(f.UniformMatrix4fv, "glUniformMatrix4fv") && Load(f.GenBuffers, "glGenBuffers") &&
         Load(f.BindBuffer, "glBindBuffer") && Load(f.BufferData, "glBufferData") &&
         Load(f.EnableVertexAttribArray, "glEnableVertexAttribArray") &&
         Load(f.VertexAttribPointer, "glVertexAttribPointer") &&
         Load(f.ActiveTexture, "glActiveTexture");
}

}  // namespace

bool ParseGLVersion(const char* text, int& major, int& minor) {
  if (text == nullptr) return false;
  constexpr const char* kEsPrefix = "OpenGL ES ";
  if (std::strncmp(text, kEsPrefix, std::strlen(kEsPrefix)) == 0) text += std::strlen(kEsPrefix);
  return std::sscanf(text, "%d.%d", &major, &minor) == 2;
}

const TShaderGLApi* ShaderGLApi() {
  static TShaderGLApi functions;
  static int loaded = -1;
  if (loaded < 0) {
    int major = 0, minor = 0;
    const bool versionOk =
        ParseGLVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)), major, minor) &&
        major >= 2;
    loaded = versionOk && LoadAll(functions) ? 1 : 0;
  }
  return loaded != 0 ? &functions : nullptr;
}
