#pragma once

#include <cstdint>

#include "pixmap/pixmap.h"
#include "render2d/image_frame.h"

// A frame of the OpenGL 2D driver: a power-of-two texture in the shared context holding the
// picture at its top-left, with its right and bottom edges repeated into the padding so that
// linear filtering never pulls in unset texels.
class TGLImageFrame : public TImageFrame {
 public:
  TGLImageFrame();
  // Deletes the texture in the shared context.
  ~TGLImageFrame() override;
  TGLImageFrame(const TGLImageFrame&) = delete;
  TGLImageFrame& operator=(const TGLImageFrame&) = delete;

  void RenderFrame(float x0, float y0, float x1, float y1, float tx, float ty) override;

  // Makes the texture from the pixmap (any format). Runs in the shared context. A picture
  // larger than the largest texture accepted is resampled down to it. Raises "Unable to
  // calculate tex size" when not even a 1 by 1 texture is accepted.
  static TRef<TGLImageFrame> BuildFromPixmap(const TRef<TPixmap>& pixmap, int32_t flags);
  // A frame to draw into through a framebuffer, its rows top first as a loaded image's: the
  // drivers draw into it with a projection flipped in y. Without reduced copies, which drawing
  // would not keep up to date.
  static TRef<TGLImageFrame> BuildTarget(const TRef<TPixmap>& pixmap, int32_t flags);

  float U0 = 0.0f;  // texture coordinates of the left and top edges
  float V0 = 0.0f;
  float U1 = 0.0f;           // used width over texture width
  float V1 = 0.0f;           // used height over texture height
  int32_t TextureWidth = 0;  // in texels, padding included
  int32_t TextureHeight = 0;
  uint32_t TextureName = 0;
  int32_t ContextSeq = 0;  // ContextGeneration when made; 0 once the texture is released
};
