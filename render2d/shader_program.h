#pragma once

#include <string>

#include "render2d/shader_gl_api.h"

// A program of the shader 2D driver: vertices carry a position in pixels, texture coordinates
// and a colour (shader_glsl.h names them). The built-in one comes in four variants: the colour
// by the bound texture or the colour alone, each with or without discarding fragments below
// the alpha cut, as OpenGL 1.1's alpha test does; a game's effect decides the colour itself and
// is always cut.
//
// The sources are GLSL 1.20 on desktop OpenGL and GLSL ES 1.00 on OpenGL ES: only attribute,
// varying, texture2D and gl_FragColor.
struct TShaderProgram {
  GLuint Program = 0;
  GLint Projection = -1;      // mat4, pixels (y downwards) to clip space
  GLint AlphaCut = -1;        // float, fragments with less alpha are discarded
  GLint PixelY = -1;          // vec2, pixel.y from gl_FragCoord.y, offset and sign (effects only)
  GLint ImageTexelSize = -1;  // vec2, one texel of the drawn texture in uv (effects only)
  GLint ImageUvMax = -1;      // vec2, the uv of the drawn frame's far corner (effects only)

  // Attribute locations, bound before linking.
  static constexpr GLuint kPosition = 0;
  static constexpr GLuint kTexCoord = 1;
  static constexpr GLuint kColor = 2;

  // A variant of the built-in program (shader_glsl.h), compiled and linked with the current
  // context; on failure leaves Program 0 and answers why.
  std::string Build(const TShaderGLApi& gl, bool textured, bool cut);
  // The program around a game's effect function, the same way.
  std::string BuildEffect(const TShaderGLApi& gl, const std::string& effect);
  // Deletes the program, if any.
  void Delete(const TShaderGLApi& gl);

 private:
  std::string BuildFrom(const TShaderGLApi& gl, const std::string& vertex,
                        const std::string& fragment);
};
