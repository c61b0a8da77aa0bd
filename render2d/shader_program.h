#pragma once

#include <string>

#include "render2d/shader_gl_api.h"

// The shader 2D driver's one program: vertices carry a position in pixels, texture
// coordinates and a colour; the colour is modulated by the bound texture when texturing is on,
// and fragments below the alpha cut are discarded, as OpenGL 1.1's alpha test does.
//
// The sources are GLSL 1.20 on desktop OpenGL and compile unchanged under the OpenGL ES 1.00
// header: only attribute, varying, texture2D and gl_FragColor, with a default precision for ES.
struct TShaderProgram {
  GLuint Program = 0;
  GLint Projection = -1;  // mat4, pixels (y downwards) to clip space
  GLint Textured = -1;    // float, 1 to modulate by the texture
  GLint AlphaCut = -1;    // float, fragments with less alpha are discarded

  // Attribute locations, bound before linking.
  static constexpr GLuint kPosition = 0;
  static constexpr GLuint kTexCoord = 1;
  static constexpr GLuint kColor = 2;

  // Compiles and links with the current context; on failure leaves Program 0 and answers why.
  std::string Build(const TShaderGLApi& gl);
};
