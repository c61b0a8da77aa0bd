#include "gl_recorder.h"

#include <dlfcn.h>

#include <sstream>

TGLRecorder& GLRecorder() {
  static TGLRecorder recorder;
  return recorder;
}

std::string GLName(GLenum value) {
  switch (value) {
    case GL_BLEND:
      return "BLEND";
    case GL_ALPHA_TEST:
      return "ALPHA_TEST";
    case GL_TEXTURE_2D:
      return "TEXTURE_2D";
    case GL_SCISSOR_TEST:
      return "SCISSOR_TEST";
    case GL_SRC_ALPHA:
      return "SRC_ALPHA";
    case GL_ONE_MINUS_SRC_ALPHA:
      return "ONE_MINUS_SRC_ALPHA";
    case GL_ONE:
      return "ONE";
    case GL_ZERO:
      return "ZERO";
    case GL_DST_COLOR:
      return "DST_COLOR";
    case GL_GEQUAL:
      return "GEQUAL";
    default:
      return std::to_string(value);
  }
}

namespace {

// The real entry point of the OpenGL library, found past this program's own definition.
template <class F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void Record(const std::string& call) {
  if (GLRecorder().recording) GLRecorder().calls.push_back(call);
}

std::string Size(GLsizei w, GLsizei h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

}  // namespace

extern "C" {

void GLAPIENTRY glEnable(GLenum cap) {
  static auto real = Real<void(GLAPIENTRY*)(GLenum)>("glEnable");
  Record("enable " + GLName(cap));
  real(cap);
}

void GLAPIENTRY glDisable(GLenum cap) {
  static auto real = Real<void(GLAPIENTRY*)(GLenum)>("glDisable");
  Record("disable " + GLName(cap));
  real(cap);
}

void GLAPIENTRY glBlendFunc(GLenum sfactor, GLenum dfactor) {
  static auto real = Real<void(GLAPIENTRY*)(GLenum, GLenum)>("glBlendFunc");
  Record("blendfunc " + GLName(sfactor) + " " + GLName(dfactor));
  real(sfactor, dfactor);
}

void GLAPIENTRY glAlphaFunc(GLenum func, GLclampf ref) {
  static auto real = Real<void(GLAPIENTRY*)(GLenum, GLclampf)>("glAlphaFunc");
  std::ostringstream out;
  out << "alphafunc " << GLName(func) << " " << ref;
  Record(out.str());
  real(func, ref);
}

void GLAPIENTRY glBindTexture(GLenum target, GLuint texture) {
  static auto real = Real<void(GLAPIENTRY*)(GLenum, GLuint)>("glBindTexture");
  Record("bind " + std::to_string(texture));
  real(target, texture);
}

void GLAPIENTRY glBegin(GLenum mode) {
  static auto real = Real<void(GLAPIENTRY*)(GLenum)>("glBegin");
  GLRecorder().vertices = 0;
  GLRecorder().lastVertices.clear();
  real(mode);
}

void GLAPIENTRY glEnd() {
  static auto real = Real<void(GLAPIENTRY*)()>("glEnd");
  if (GLRecorder().recording) GLRecorder().primitiveVertices.push_back(GLRecorder().vertices);
  real();
}

void GLAPIENTRY glVertex2f(GLfloat x, GLfloat y) {
  static auto real = Real<void(GLAPIENTRY*)(GLfloat, GLfloat)>("glVertex2f");
  ++GLRecorder().vertices;
  if (GLRecorder().recording) GLRecorder().lastVertices.emplace_back(x, y);
  real(x, y);
}

void GLAPIENTRY glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                             GLsizei height, GLint border, GLenum format, GLenum type,
                             const GLvoid* pixels) {
  static auto real = Real<void(GLAPIENTRY*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum,
                                            GLenum, const GLvoid*)>("glTexImage2D");
  TGLRecorder& r = GLRecorder();
  if (target == GL_PROXY_TEXTURE_2D) {
    if (r.recording) r.proxySizes.push_back(Size(width, height));
    // A refused size is probed with a size of 0, which every implementation rejects.
    if (r.textureLimit > 0 && (width > r.textureLimit || height > r.textureLimit)) width = 0;
    if (r.textureLimit < 0) width = 0;
  } else if (r.recording) {
    r.textureLevels.push_back(std::to_string(level) + ":" + Size(width, height));
  }
  real(target, level, internalFormat, width, height, border, format, type, pixels);
}

void GLAPIENTRY glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                                GLsizei width, GLsizei height, GLenum format, GLenum type,
                                const GLvoid* pixels) {
  static auto real = Real<void(GLAPIENTRY*)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum,
                                            GLenum, const GLvoid*)>("glTexSubImage2D");
  if (GLRecorder().recording) {
    GLRecorder().uploads.push_back(std::to_string(level) + ":" + Size(width, height));
  }
  real(target, level, xoffset, yoffset, width, height, format, type, pixels);
}

}  // extern "C"
