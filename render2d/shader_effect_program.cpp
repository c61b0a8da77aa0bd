#include "render2d/shader_effect_program.h"

#include "render2d/gl_driver_helpers.h"

TShaderEffectProgram::~TShaderEffectProgram() {
  if (Program.Program == 0) return;
  TSharedContextScope shared;
  Program.Delete(*ShaderGLApi());
}

GLint TShaderEffectProgram::Location(const std::string& name) {
  for (const auto& [known, location] : locations_) {
    if (known == name) return location;
  }
  // OpenGL would read a name with a zero byte only up to it, as another uniform's.
  const GLint location = name.find('\0') != std::string::npos
                             ? -1
                             : ShaderGLApi()->GetUniformLocation(Program.Program, name.c_str());
  locations_.emplace_back(name, location);
  return location;
}
