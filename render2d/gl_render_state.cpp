/*
 * Skips texture binds and enables that would change nothing, by comparing each request with the
 * one shared state record.
 */
#include "render2d/gl_render_state.h"

TGLRenderState& GLRenderState() {
  static TGLRenderState state;
  return state;
}

// The binding stays as it is, so texturing with the same name again costs only a glEnable.
void DisableTexturing() {
  TGLRenderState& s = GLRenderState();
  if (s.texturing == 0) return;
  glDisable(GL_TEXTURE_2D);
  s.texturing = 0;
}

void BindTextureCached(GLuint name) {
  TGLRenderState& s = GLRenderState();
  if (name == s.boundTexture) return;
  glBindTexture(GL_TEXTURE_2D, name);
  s.boundTexture = name;
}

void EnableTexturing(GLuint name) {
  BindTextureCached(name);
  TGLRenderState& s = GLRenderState();
  if (s.texturing != 0) return;
  glEnable(GL_TEXTURE_2D);
  s.texturing = 1;
}

void ForgetBoundTexture(GLuint name) {
  TGLRenderState& s = GLRenderState();
  if (s.boundTexture == name) s.boundTexture = 0;
}
