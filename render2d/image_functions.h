#pragma once

#include <cstdint>

#include "render2d/image.h"

// Image flags for LoadImageFile, LoadImageStrip, NewImage and SetDefaultImageFlags; images
// keep them.
enum : int32_t {
  IMAGE_KEYED = 1,     // the mask colour was turned transparent when the pixmap was stored
  IMAGE_SMOOTH = 2,    // filter linearly when scaled
  IMAGE_MIPCHAIN = 4,  // build and use reduced copies for minification
  IMAGE_BLANK = 8,     // made empty; no effect on drawing
};

// Loading, making and editing images with the process-wide defaults: image flags (3 =
// IMAGE_KEYED + IMAGE_SMOOTH at start), the mask colour (black at start) and auto-centring
// (off at start). Flags -1 stands for the default flags.

// An image from a pixmap or a picture URL; null when there is no picture. Auto-centred when
// auto-centring is on.
TRef<TImage> LoadImageFile(const TRef<TObject>& source, int32_t flags);
TRef<TImage> LoadImageFile(const TString& source, int32_t flags);
// Frames cut from cells of the picture; null when there is no picture or too few cells.
TRef<TImage> LoadImageStrip(const TRef<TObject>& source, int32_t cellWidth, int32_t cellHeight,
                            int32_t first, int32_t count, int32_t flags);
TRef<TImage> LoadImageStrip(const TString& source, int32_t cellWidth, int32_t cellHeight,
                            int32_t first, int32_t count, int32_t flags);
// An image whose frames have no pixels yet; IMAGE_BLANK is added to the flags.
TRef<TImage> NewImage(int32_t width, int32_t height, int32_t frameCount, int32_t flags);

// The handle is the point of the image, in unscaled pixels, that lands on the drawing position.
void PlaceImageHandle(const TRef<TImage>& image, float x, float y);
void CentreImageHandle(const TRef<TImage>& image);
void SetAutoCentreHandles(int32_t enable);
// -1 is ignored.
void SetDefaultImageFlags(int32_t flags);
void SetImageMaskColor(int32_t red, int32_t green, int32_t blue);
void GetImageMaskColor(int32_t& red, int32_t& green, int32_t& blue);

int32_t GetImageWidth(const TRef<TImage>& image);
int32_t GetImageHeight(const TRef<TImage>& image);
// The frame's pixmap; with write non-zero the next draw shows what was written to it.
TRef<TPixmap> LockImagePixels(const TRef<TImage>& image, int32_t frame, int32_t read,
                              int32_t write);
// Nothing to do: locked pixels are the frame's own pixmap.
void UnlockImagePixels(const TRef<TImage>& image, int32_t frame);
