#pragma once

#include <cstdint>

#include "render2d/image.h"

// Drawing images on the current 2D graphics, and moving pixels between pixmaps and the screen.
// They need a current context.
//
// The draw colour and alpha tint every image drawn: each pixel is multiplied by the colour
// (0-255 read as 0-1) and its alpha by the draw alpha. A picture shows its own colours under
// SetDrawColor(255, 255, 255) and SetDrawAlpha(1), the defaults; after drawing shapes in colour,
// set white again (or draw the shapes inside a TDrawStateScope) before drawing images.

// The frame with the image's handle on (x, y) plus the origin, turned and scaled by the current
// rotation and scale about that point. The drawing handle does not apply.
void DrawImageFrame(const TRef<TImage>& image, float x, float y, int32_t frame);
// As DrawImageFrame with the frame stretched to width by height before scale and rotation.
void DrawImageFrameSized(const TRef<TImage>& image, float x, float y, float width, float height,
                         int32_t frame);
// Fills the viewport with unrotated, unscaled copies of the frame aligned to (x, y).
void DrawImageTiled(const TRef<TImage>& image, float x, float y, int32_t frame);
// The image's size of screen pixels from (x, y) becomes the frame's pixmap; a keyed image turns
// the process mask colour transparent.
void CaptureImage(const TRef<TImage>& image, int32_t x, int32_t y, int32_t frame);
// The pixmap copied unblended with its top-left at screen pixel (x, y).
void PutPixmap(const TRef<TPixmap>& pixmap, int32_t x, int32_t y);
// A new RGBA8888 pixmap of the screen rectangle, top row first.
TRef<TPixmap> CapturePixmap(int32_t x, int32_t y, int32_t width, int32_t height);
// The whole back buffer of the current graphics (what the next flip shows) as a new RGB888
// pixmap, top row first, read the way CapturePixmap reads. A screenshot is then one call away:
// SavePixmapPNG(GrabScreen(), "shot.png").
TRef<TPixmap> GrabScreen();
