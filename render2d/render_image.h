#pragma once

#include <cstdint>

#include "render2d/image.h"

// Images that can be drawn into. A render image has one frame, starts transparent black and
// draws, scales, rotates and collides like any image; while it is the draw target, drawing,
// ClearGraphics, CapturePixmap and GrabScreen go into it instead of the screen.
//
// Its pixels live in the display's texture. Collision and LockImagePixels read them back when
// they were drawn into since the last read. When the display closes its pixels go with it: on
// the next display the image is transparent black again (pixels written through
// LockImagePixels after the close are kept).

// A width by height render image with the image flags (-1: the defaults; reduced copies are
// never made). Null, with a warning naming the size, when a side is below 1 or over the
// largest texture, and null with one warning for the process when the 2D driver cannot draw
// into images. Needs open graphics.
TRef<TImage> CreateRenderImage(int32_t width, int32_t height, int32_t flags);

// Sends drawing into the render image, with the viewport and projection of its size (y
// downwards, (0, 0) its top-left); null goes back to the screen with the screen's viewport as it
// was. The target is part of the draw state that TDrawStateScope keeps. Raises a runtime error
// for an image CreateRenderImage did not make.
void SetDrawTarget(const TRef<TImage>& image);
// The current draw target, null for the screen.
TRef<TImage> DrawTarget();

// A render image's frame (render2d's own): it knows whether its texture holds pixels its
// pixmap lacks.
class TRenderImage : public TImage {
 public:
  // A target frame of the current 2D driver, made from the pixmap, or made empty when the
  // frame was drawn into under a display that has closed.
  TRef<TImageFrame> ResolveFrame(int32_t index) override;
  // The pixels as last drawn, read back from the texture first when they were drawn into.
  // Writing is refused while the image is the draw target, since its frame is being drawn into.
  TRef<TPixmap> LockPixmap(int32_t index, int32_t read, int32_t write) override;

  int32_t Drawn = 0;  // 1 once drawn into since the pixmap was last brought up to date

 private:
  // Forgets pixels that belonged to a display that has closed.
  void DropStalePixels();
};
