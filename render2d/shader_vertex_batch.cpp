#include "render2d/shader_vertex_batch.h"

#include <cstddef>

#include "graphics/gl_texture.h"

void TShaderVertexBatch::Begin(const TShaderGLApi& gl, const TShaderProgram& program) {
  gl_ = &gl;
  program_ = &program;
  // The buffer is shared by every context of the process, like textures.
  if (buffer_ == 0) gl.GenBuffers(1, &buffer_);
  gl.UseProgram(program.Program);
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(TShaderVertex));
  gl.VertexAttribPointer(TShaderProgram::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                         reinterpret_cast<const void*>(offsetof(TShaderVertex, X)));
  gl.VertexAttribPointer(TShaderProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                         reinterpret_cast<const void*>(offsetof(TShaderVertex, U)));
  gl.VertexAttribPointer(TShaderProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                         reinterpret_cast<const void*>(offsetof(TShaderVertex, Color)));
  gl.EnableVertexAttribArray(TShaderProgram::kPosition);
  gl.EnableVertexAttribArray(TShaderProgram::kTexCoord);
  gl.EnableVertexAttribArray(TShaderProgram::kColor);
  bound_ = kUnknown;
  blank_ = 0;
  quads_ = CurrentContextIsGLES() ? GL_TRIANGLES : kGLQuads;
}

void TShaderVertexBatch::UseProgram(const TShaderProgram& program, GLuint blank) {
  Flush();
  program_ = &program;
  blank_ = blank;
  gl_->UseProgram(program.Program);
}

TShaderVertex* TShaderVertexBatch::Reserve(GLenum mode, GLuint texture, size_t count) {
  if (count_ != 0 && (mode != mode_ || texture != texture_ || count_ + count > kCapacity)) {
    Flush();
  }
  mode_ = mode;
  texture_ = texture;
  TShaderVertex* room = vertices_.data() + count_;
  count_ += count;
  return room;
}

void TShaderVertexBatch::AddQuad(GLuint texture, const TShaderVertex& a, const TShaderVertex& b,
                                 const TShaderVertex& c, const TShaderVertex& d) {
  if (quads_ == kGLQuads) {
    TShaderVertex* v = Reserve(kGLQuads, texture, 4);
    v[0] = a, v[1] = b, v[2] = c, v[3] = d;
    return;
  }
  TShaderVertex* v = Reserve(GL_TRIANGLES, texture, 6);
  v[0] = a, v[1] = b, v[2] = c;
  v[3] = a, v[4] = c, v[5] = d;
}

void TShaderVertexBatch::AddTriangle(const TShaderVertex& a, const TShaderVertex& b,
                                     const TShaderVertex& c) {
  if (quads_ == kGLQuads) {
    AddQuad(0, a, b, c, c);
    return;
  }
  TShaderVertex* v = Reserve(GL_TRIANGLES, 0, 3);
  v[0] = a, v[1] = b, v[2] = c;
}

void TShaderVertexBatch::Flush() {
  if (count_ == 0) return;
  const GLuint texture = texture_ != 0 ? texture_ : blank_;
  if (texture != 0 && texture != bound_) {
    glBindTexture(GL_TEXTURE_2D, texture);
    bound_ = texture;
  }
  // A new store each time lets the driver keep drawing from the old one meanwhile.
  gl_->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count_ * sizeof(TShaderVertex)),
                  vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(mode_, 0, static_cast<GLsizei>(count_));
  ++draws_;
  count_ = 0;
}

void TShaderVertexBatch::ForgetTexture(GLuint name) {
  if (count_ != 0 && texture_ == name) Flush();
  if (bound_ == name) bound_ = kUnknown;
}
