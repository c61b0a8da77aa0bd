#include <emscripten.h>

#include <cstdlib>

#include "platform/opengl.h"

// WebGL has no fixed-function pipeline. The engine's OpenGL 1.1 code names these entry points,
// which Emscripten's GL library leaves out, so here they end the program with a clear message
// when called, as Emscripten's own stand-ins for the rest of OpenGL 1.1 do. In a page nothing
// calls them: the shader 2D driver draws.

namespace {

[[noreturn]] void RefuseDesktopGL(const char* name) {
  emscripten_log(EM_LOG_ERROR, "%s: OpenGL 1.1 is not available in the browser (WebGL)", name);
  std::abort();
}

}  // namespace

extern "C" {

void glAlphaFunc(GLenum, GLclampf) {
  RefuseDesktopGL("glAlphaFunc");
}
void glBitmap(GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat, const GLubyte*) {
  RefuseDesktopGL("glBitmap");
}
void glColor4ubv(const GLubyte*) {
  RefuseDesktopGL("glColor4ubv");
}
void glDrawPixels(GLsizei, GLsizei, GLenum, GLenum, const GLvoid*) {
  RefuseDesktopGL("glDrawPixels");
}
void glEnd() {
  RefuseDesktopGL("glEnd");
}
void glGetTexLevelParameteriv(GLenum, GLint, GLenum, GLint*) {
  RefuseDesktopGL("glGetTexLevelParameteriv");
}
void glOrtho(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) {
  RefuseDesktopGL("glOrtho");
}
void glPopAttrib() {
  RefuseDesktopGL("glPopAttrib");
}
void glPushAttrib(GLbitfield) {
  RefuseDesktopGL("glPushAttrib");
}
void glRasterPos2i(GLint, GLint) {
  RefuseDesktopGL("glRasterPos2i");
}
void glTexCoord2f(GLfloat, GLfloat) {
  RefuseDesktopGL("glTexCoord2f");
}
void glVertex2f(GLfloat, GLfloat) {
  RefuseDesktopGL("glVertex2f");
}
}
