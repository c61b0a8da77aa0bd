#include "gl_recorder.h"

#include <sstream>

#include "gl_stand_ins.h"

TGLRecorder& GLRecorder() {
  // Built on first use, so an OpenGL call made at any point of the program finds a ready log.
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
      // Values without a name here appear as decimal numbers, so the log still tells them apart.
      return std::to_string(value);
  }
}

namespace {

template <class F>
F Real(const char* name) {
  // The cast checks nothing: F must match the real function's parameters and calling convention
  // exactly.
  return reinterpret_cast<F>(RealGLEntry(name));
}

void Record(const std::string& call) {
  if (GLRecorder().recording) GLRecorder().calls.push_back(call);
}

std::string Size(GLsizei w, GLsizei h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

}  // namespace

namespace glstandin {

void APIENTRY Enable(GLenum cap) {
  static auto real = Real<void(APIENTRY*)(GLenum)>("glEnable");
  Record("enable " + GLName(cap));
  real(cap);
}

void APIENTRY Disable(GLenum cap) {
  static auto real = Real<void(APIENTRY*)(GLenum)>("glDisable");
  Record("disable " + GLName(cap));
  real(cap);
}

void APIENTRY BlendFunc(GLenum sfactor, GLenum dfactor) {
  static auto real = Real<void(APIENTRY*)(GLenum, GLenum)>("glBlendFunc");
  Record("blendfunc " + GLName(sfactor) + " " + GLName(dfactor));
  real(sfactor, dfactor);
}

void APIENTRY AlphaFunc(GLenum func, GLclampf ref) {
  static auto real = Real<void(APIENTRY*)(GLenum, GLclampf)>("glAlphaFunc");
  std::ostringstream out;
  // Stream output gives "0.5", the form the tests expect, where std::to_string would give
  // "0.500000".
  out << "alphafunc " << GLName(func) << " " << ref;
  Record(out.str());
  real(func, ref);
}

void APIENTRY BindTexture(GLenum target, GLuint texture) {
  static auto real = Real<void(APIENTRY*)(GLenum, GLuint)>("glBindTexture");
  Record("bind " + std::to_string(texture));
  real(target, texture);
}

void APIENTRY Begin(GLenum mode) {
  static auto real = Real<void(APIENTRY*)(GLenum)>("glBegin");
  // Cleared even when not recording, so that a count covers one primitive and lastVertices holds
  // just the latest one.
  GLRecorder().vertices = 0;
  GLRecorder().lastVertices.clear();
  real(mode);
}

void APIENTRY End() {
  static auto real = Real<void(APIENTRY*)()>("glEnd");
  if (GLRecorder().recording) GLRecorder().primitiveVertices.push_back(GLRecorder().vertices);
  real();
}

void APIENTRY Vertex2f(GLfloat x, GLfloat y) {
  static auto real = Real<void(APIENTRY*)(GLfloat, GLfloat)>("glVertex2f");
  ++GLRecorder().vertices;
  if (GLRecorder().recording) GLRecorder().lastVertices.emplace_back(x, y);
  real(x, y);
}

void APIENTRY TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                         GLsizei height, GLint border, GLenum format, GLenum type,
                         const GLvoid* pixels) {
  static auto real = Real<void(APIENTRY*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum,
                                          GLenum, const GLvoid*)>("glTexImage2D");
  TGLRecorder& r = GLRecorder();
  if (target == GL_PROXY_TEXTURE_2D) {
    // The size is logged before the limit changes width, so the log shows what the driver asked
    // for.
    if (r.recording) r.proxySizes.push_back(Size(width, height));
    // A refused size is probed with a size of 0, which every implementation rejects.
    if (r.textureLimit > 0 && (width > r.textureLimit || height > r.textureLimit)) width = 0;
    // A negative limit refuses every size, which lets a test exhaust the driver's search.
    if (r.textureLimit < 0) width = 0;
  } else if (r.recording) {
    // Entries read "level:widthxheight", for example "0:128x64".
    r.textureLevels.push_back(std::to_string(level) + ":" + Size(width, height));
  }
  real(target, level, internalFormat, width, height, border, format, type, pixels);
}

void APIENTRY TexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                            GLsizei height, GLenum format, GLenum type, const GLvoid* pixels) {
  static auto real = Real<void(APIENTRY*)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum,
                                          GLenum, const GLvoid*)>("glTexSubImage2D");
  if (GLRecorder().recording) {
    // The offsets are not logged, so an entry tells how much was uploaded but not where.
    GLRecorder().uploads.push_back(std::to_string(level) + ":" + Size(width, height));
  }
  real(target, level, xoffset, yoffset, width, height, format, type, pixels);
}

}  // namespace glstandin
