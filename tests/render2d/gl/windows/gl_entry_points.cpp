// A call into a DLL goes through the pointer __imp_<name>, which the import library defines
// along with the rest of the function's import. The program's own pointers are linked first, so
// the import library's are never taken and every call in the program reaches the stand-ins.
#include <windows.h>

#include "../gl_stand_ins.h"

void* RealGLEntry(const char* name) {
  static HMODULE library = LoadLibraryA("opengl32.dll");
  return reinterpret_cast<void*>(GetProcAddress(library, name));
}

extern "C" {

void(APIENTRY* __imp_glEnable)(GLenum) = glstandin::Enable;
void(APIENTRY* __imp_glDisable)(GLenum) = glstandin::Disable;
void(APIENTRY* __imp_glBlendFunc)(GLenum, GLenum) = glstandin::BlendFunc;
void(APIENTRY* __imp_glAlphaFunc)(GLenum, GLclampf) = glstandin::AlphaFunc;
void(APIENTRY* __imp_glBindTexture)(GLenum, GLuint) = glstandin::BindTexture;
void(APIENTRY* __imp_glBegin)(GLenum) = glstandin::Begin;
void(APIENTRY* __imp_glEnd)() = glstandin::End;
void(APIENTRY* __imp_glVertex2f)(GLfloat, GLfloat) = glstandin::Vertex2f;
void(APIENTRY* __imp_glTexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                                   const GLvoid*) = glstandin::TexImage2D;
void(APIENTRY* __imp_glTexSubImage2D)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum,
                                      const GLvoid*) = glstandin::TexSubImage2D;

}  // extern "C"
