#pragma once

#include <cstdint>

#include "platform/opengl.h"

// The OpenGL 2D driver's rendering state, one for the whole process: the current colour, the
// matrix of the vertex rule, and caches that spare redundant OpenGL calls. Every context made
// current through the driver starts with cleared caches.
struct TGLRenderState {
  GLubyte colour[4] = {0, 0, 0, 0};  // red, green, blue, alpha; sent together
  float xx = 1.0f, xy = 0.0f, yx = 0.0f, yy = 1.0f;
  int32_t blendMode = 0;
  GLuint boundTexture = 0;
  int32_t texturing = 0;  // 1 while GL_TEXTURE_2D is enabled
};

TGLRenderState& GLRenderState();

// The vertex rule: the local point through the matrix, then translated.
inline void EmitVertex(const TGLRenderState& s, float x, float y, float tx, float ty) {
  glVertex2f(x * s.xx + y * s.xy + tx, x * s.yx + y * s.yy + ty);
}

void DisableTexturing();
// Binds the texture (unless it is bound already) and turns texturing on.
void EnableTexturing(GLuint name);
void BindTextureCached(GLuint name);
// A texture name that is deleted may be handed out again; the cache must not claim it is bound.
void ForgetBoundTexture(GLuint name);
