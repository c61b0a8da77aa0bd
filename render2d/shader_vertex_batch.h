#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render2d/shader_gl_api.h"
#include "render2d/shader_program.h"

// One vertex as the shader program takes it: a position in pixels, texture coordinates and a
// colour of four bytes.
struct TShaderVertex {
  float X = 0.0f;
  float Y = 0.0f;
  float U = 0.0f;
  float V = 0.0f;
  GLubyte Color[4] = {0, 0, 0, 0};
};

// Vertices waiting to be drawn with one primitive kind (filled shapes or GL_LINES) over one
// texture (0: none). They go to OpenGL in one draw when the kind or the texture changes, when
// the batch is full, and when the driver flushes before a change the vertices do not carry.
//
// Filled shapes go as GL_QUADS on desktop OpenGL, four vertices a quad, and a triangle as a quad
// whose fourth corner repeats its third: a software rasterizer such as Mesa's llvmpipe spends
// about half the drawing thread's time on a quad that the six vertices of its two triangles
// cost, and fills it faster. OpenGL ES has no quads: there a quad is two GL_TRIANGLES
// split along its first and third corners, as OpenGL 1.1 splits one, and a triangle is itself.
class TShaderVertexBatch {
 public:
  // 6144 vertices of 20 bytes, 120 KiB: a thousand sprites go out in one draw, while the buffer
  // stays small enough to be sent again at every flush, and a multiple of 6, 4 and 2 so that
  // whole quads, triangles and lines fill it.
  static constexpr size_t kCapacity = 6144;

  // With a context current: binds the program and the vertex buffer and points the attributes
  // into it; the bound-texture cache starts empty. Pending vertices must have been flushed.
  void Begin(const TShaderGLApi& gl, const TShaderProgram& program);
  // Draws what is pending, then goes on with the program; texture 0 then binds blank, unless
  // blank is 0 too (a game's effect samples a plain white texture for shapes).
  void UseProgram(const TShaderProgram& program, GLuint blank);
  // Room for count (at most kCapacity) vertices of the kind over the texture, flushing first
  // when the pending ones differ or there is no room.
  TShaderVertex* Reserve(GLenum mode, GLuint texture, size_t count);
  // A filled quad over the texture, its corners in order around it.
  void AddQuad(GLuint texture, const TShaderVertex& a, const TShaderVertex& b,
               const TShaderVertex& c, const TShaderVertex& d);
  // An untextured filled triangle.
  void AddTriangle(const TShaderVertex& a, const TShaderVertex& b, const TShaderVertex& c);
  // How many quads one draw takes at most.
  size_t QuadCapacity() const { return kCapacity / (quads_ == kGLQuads ? 4 : 6); }
  void Flush();
  // Before a texture is deleted: draws what uses it, and stops claiming it is bound, since the
  // name may be handed out again.
  void ForgetTexture(GLuint name);
  // After code outside the batch bound a texture.
  void ForgetBoundTexture() { bound_ = kUnknown; }
  // Draws made so far in the process.
  int64_t DrawCount() const { return draws_; }

 private:
  static constexpr GLuint kUnknown = ~0u;
  // GL_QUADS, which OpenGL ES headers do not define.
  static constexpr GLenum kGLQuads = 0x0007;

  const TShaderGLApi* gl_ = nullptr;
  const TShaderProgram* program_ = nullptr;
  std::vector<TShaderVertex> vertices_ = std::vector<TShaderVertex>(kCapacity);
  size_t count_ = 0;
  GLenum mode_ = GL_TRIANGLES;
  GLenum quads_ = GL_TRIANGLES;  // the kind filled shapes go as: kGLQuads, or on ES GL_TRIANGLES
  GLuint texture_ = 0;
  GLuint blank_ = 0;
  GLuint buffer_ = 0;
  GLuint bound_ = kUnknown;
  int64_t draws_ = 0;
};
