#pragma once

#include "platform/opengl.h"
// After gl.h, which it extends.
#include <GL/glext.h>

// Framebuffer objects, the one way both OpenGL 2D drivers draw into a texture: OpenGL 3.0's
// functions, else those of GL_ARB_framebuffer_object or GL_EXT_framebuffer_object, looked up at
// run time.
struct TFramebufferApi {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
};

// The functions, loaded the first time with a context current; null when this OpenGL has none
// of the three sets.
const TFramebufferApi* FramebufferApi();

// The framebuffer a driver draws into while a render image is the target. A framebuffer object
// belongs to the context that made it, so it is made when the target is set and deleted when
// the target goes or before another context becomes current.
class TGLTargetBinding {
 public:
  // Draws into the texture from now on; false when OpenGL refuses the framebuffer, which then
  // draws to the screen as before.
  bool Bind(GLuint texture);
  // Draws to the screen again.
  void Release();
  // The texels of the texture's first width by height, row 0 first (a render image's top row),
  // read through a framebuffer of their own; the target stays as it was.
  void ReadTexture(GLuint texture, int32_t width, int32_t height, void* rgba);

 private:
  GLuint framebuffer_ = 0;
};
