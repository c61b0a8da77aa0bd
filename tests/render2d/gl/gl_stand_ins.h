#pragma once

#include "platform/opengl.h"

// The recording stand-ins for the OpenGL entry points that the driver's tests watch. Each
// system's file (linux/, windows/) puts them in the place of the library's own entry points for
// the whole test program, and finds the real ones for them to forward to.
namespace glstandin {

void APIENTRY Enable(GLenum cap);
void APIENTRY Disable(GLenum cap);
void APIENTRY BlendFunc(GLenum sfactor, GLenum dfactor);
void APIENTRY AlphaFunc(GLenum func, GLclampf ref);
void APIENTRY BindTexture(GLenum target, GLuint texture);
void APIENTRY Begin(GLenum mode);
void APIENTRY End();
void APIENTRY Vertex2f(GLfloat x, GLfloat y);
void APIENTRY TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                         GLsizei height, GLint border, GLenum format, GLenum type,
                         const GLvoid* pixels);
void APIENTRY TexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                            GLsizei height, GLenum format, GLenum type, const GLvoid* pixels);

}  // namespace glstandin

// The OpenGL library's own entry point of that name.
void* RealGLEntry(const char* name);
