/*
 * Replaces the fixed-function matrices with a projection measured in viewport pixels and puts the
 * old ones back. There is a single static copy of the saved matrices, so Enter and Leave must
 * alternate: a nested Enter would overwrite the outer caller's pair.
 */
#include "graphics/gl_pixel_projection.h"

#include "platform/opengl.h"

namespace {

GLdouble savedModelView[16];
GLdouble savedProjection[16];

}  // namespace

void EnterPixelProjection() {
  glPushAttrib(GL_TEXTURE_BIT | GL_ENABLE_BIT | GL_TRANSFORM_BIT);
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetDoublev(GL_MODELVIEW_MATRIX, savedModelView);
  glGetDoublev(GL_PROJECTION_MATRIX, savedProjection);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom is the viewport height and top is 0, which makes y grow downwards.
  glOrtho(0, viewport[2], viewport[3], 0, -1, 1);
  glDisable(GL_CULL_FACE);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_DEPTH_TEST);
}

void LeavePixelProjection() {
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(savedProjection);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(savedModelView);
  // Popped last, because the transform bits restore the matrix mode that the loads above change.
  glPopAttrib();
}
