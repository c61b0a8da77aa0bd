#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/object.h"
#include "render2d/shader_program.h"

// A game shader's program as the shader 2D driver built it (TShader::Program): made in the
// shared context, like textures, and deleted there when the shader lets go of it.
class TShaderEffectProgram : public TObject {
 public:
  TShaderEffectProgram() = default;
  ~TShaderEffectProgram() override;
  TShaderEffectProgram(const TShaderEffectProgram&) = delete;
  TShaderEffectProgram& operator=(const TShaderEffectProgram&) = delete;

  // The uniform's location, asked of OpenGL the first time; -1 for a name the program does not
  // use.
  GLint Location(const std::string& name);

  TShaderProgram Program;

 private:
  std::vector<std::pair<std::string, GLint>> locations_;
};
