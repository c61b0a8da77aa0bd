#include "render2d/gl_framebuffer.h"

#include <cstring>
#include <string>

#include "graphics/gl_texture.h"
#include "platform/gl_context.h"
#include "render2d/shader_gl_api.h"

namespace {

template <class F>
bool Load(F& function, const char* name, const char* suffix) {
  function = reinterpret_cast<F>(LookUpGLFunction((std::string(name) + suffix).c_str()));
  return function != nullptr;
}

bool LoadAll(TFramebufferApi& f, const char* suffix) {
  return Load(f.GenFramebuffers, "glGenFramebuffers", suffix) &&
         Load(f.DeleteFramebuffers, "glDeleteFramebuffers", suffix) &&
         Load(f.BindFramebuffer, "glBindFramebuffer", suffix) &&
         Load(f.FramebufferTexture2D, "glFramebufferTexture2D", suffix) &&
         Load(f.CheckFramebufferStatus, "glCheckFramebufferStatus", suffix);
}

bool HasExtension(const char* name) {
  const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (list == nullptr) return false;
  const size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
    if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == 0)) return true;
  }
  return false;
}

GLuint AttachTexture(const TFramebufferApi& gl, GLuint texture) {
  GLuint framebuffer = 0;
  gl.GenFramebuffers(1, &framebuffer);
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return framebuffer;
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.DeleteFramebuffers(1, &framebuffer);
  return 0;
}

}  // namespace

const TFramebufferApi* FramebufferApi() {
  static TFramebufferApi functions;
  static int loaded = -1;
  if (loaded < 0) {
    // A name can be looked up whether or not this OpenGL has it; the version and the extensions
    // say which set is there. The EXT functions end in EXT; their constants equal the core ones.
    // OpenGL ES has them from 2.0 on, desktop OpenGL from 3.0.
    int major = 0, minor = 0;
    const bool core =
        ParseGLVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)), major, minor) &&
        major >= (CurrentContextIsGLES() ? 2 : 3);
    const bool arb = HasExtension("GL_ARB_framebuffer_object");
    const bool ext = HasExtension("GL_EXT_framebuffer_object");
    loaded =
        ((core || arb) && LoadAll(functions, "")) || (ext && LoadAll(functions, "EXT")) ? 1 : 0;
  }
  return loaded != 0 ? &functions : nullptr;
}

bool TGLTargetBinding::Bind(GLuint texture) {
  Release();
  const TFramebufferApi* gl = FramebufferApi();
  if (gl == nullptr) return false;
  framebuffer_ = AttachTexture(*gl, texture);
  return framebuffer_ != 0;
}

void TGLTargetBinding::Release() {
  if (framebuffer_ == 0) return;
  const TFramebufferApi& gl = *FramebufferApi();
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.DeleteFramebuffers(1, &framebuffer_);
  framebuffer_ = 0;
}

void TGLTargetBinding::ReadTexture(GLuint texture, int32_t width, int32_t height, void* rgba) {
  const TFramebufferApi* gl = FramebufferApi();
  if (gl == nullptr) return;
  const GLuint reading = AttachTexture(*gl, texture);
  if (reading != 0) {
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl->DeleteFramebuffers(1, &reading);
  }
  gl->BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}
