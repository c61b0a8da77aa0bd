// The program's own definitions of the entry points come before the OpenGL library's in the
// dynamic linker's search, so every call in the program reaches the stand-ins.
#include <dlfcn.h>

#include "../gl_stand_ins.h"

void* RealGLEntry(const char* name) {
  return dlsym(RTLD_NEXT, name);
}

extern "C" {

void APIENTRY glEnable(GLenum cap) {
  glstandin::Enable(cap);
}

void APIENTRY glDisable(GLenum cap) {
  glstandin::Disable(cap);
}

void APIENTRY glBlendFunc(GLenum sfactor, GLenum dfactor) {
  glstandin::BlendFunc(sfactor, dfactor);
}

void APIENTRY glAlphaFunc(GLenum func, GLclampf ref) {
  glstandin::AlphaFunc(func, ref);
}

void APIENTRY glBindTexture(GLenum target, GLuint texture) {
  glstandin::BindTexture(target, texture);
}

void APIENTRY glBegin(GLenum mode) {
  glstandin::Begin(mode);
}

void APIENTRY glEnd() {
  glstandin::End();
}

void APIENTRY glVertex2f(GLfloat x, GLfloat y) {
  glstandin::Vertex2f(x, y);
}

void APIENTRY glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                           GLsizei height, GLint border, GLenum format, GLenum type,
                           const GLvoid* pixels) {
  glstandin::TexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

void APIENTRY glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                              GLsizei width, GLsizei height, GLenum format, GLenum type,
                              const GLvoid* pixels) {
  glstandin::TexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels);
}

}  // extern "C"
