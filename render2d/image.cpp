/*
 * Keeps each frame of an image as a pixmap in memory and, once drawn, as a driver frame built from
 * it. Pixmaps, Frames and FrameSeqs are parallel lists with one entry per frame, and an entry of
 * FrameSeqs tells which context generation its driver frame belongs to. ResolveFrame builds or
 * reuses the driver frame; assigning a pixmap or locking one for writing discards it, so the next
 * draw picks up the new pixels.
 */
#include "render2d/image.h"

#include <string>

#include "core/exceptions.h"
#include "core/warning.h"
#include "graphics/open_graphics.h"
#include "pixmap/pixmap_loader.h"
#include "pixmap/pixmap_mask.h"
#include "render2d/vell2d_driver.h"
#include "render2d/vell2d_graphics.h"

namespace {

// A source that is already a pixmap is returned as it is, not copied, so FromSource can end up
// sharing the caller's pixels.
TRef<TPixmap> PixmapOf(const TRef<TObject>& source) {
  if (TRef<TPixmap> pixmap = source.As<TPixmap>()) return pixmap;
  return LoadPixmapFrom(source);
}

}  // namespace

size_t TImage::Slot(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= Pixmaps.size()) {
    throw TRuntimeException(Str("Image frame index out of range: ") + StringFromInt(index));
  }
  return static_cast<size_t>(index);
}

TRef<TImageFrame> TImage::ResolveFrame(int32_t index) {
  const size_t i = Slot(index);
  const int32_t generation = ContextGeneration();
  // A frame from an older generation is rebuilt from the pixmap, which is why the pixmap is kept
  // after the upload.
  if (FrameSeqs[i] == generation) return Frames[i];
  Frames[i] = CurrentDrawDriver()->MakeImageFrame(LockPixmap(index, 1, 0), Flags);
  // A failed build is recorded as 0, not as current, so a later call tries again.
  FrameSeqs[i] = Frames[i] == nullptr ? 0 : generation;
  return Frames[i];
}

TRef<TPixmap> TImage::LockPixmap(int32_t index, int32_t /*read*/, int32_t write) {
  const size_t i = Slot(index);
  // The frame is dropped at the time of locking. If the image is drawn before the writing is
  // finished, it must be locked for writing again for later changes to show.
  if (write != 0) {
    FrameSeqs[i] = 0;
    Frames[i] = nullptr;
  }
  if (Pixmaps[i] == nullptr) {
    // Cleared, so that a frame nobody has written draws and collides as transparent.
    Pixmaps[i] = TPixmap::Allocate(Width, Height, PIXFMT_RGBA8888, 4);
    Pixmaps[i]->FillPixels(0);
  }
  return Pixmaps[i];
}

void TImage::AssignPixmap(int32_t index, TRef<TPixmap> pixmap) {
  const size_t i = Slot(index);
  // Masking applies only to formats without alpha bits; a pixmap that has its own alpha keeps it.
  if ((Flags & IMAGE_KEYED) != 0 && PIXFMT_ALPHA_BITS[pixmap->format] == 0) {
    pixmap = MaskPixmapColour(pixmap, MaskRed, MaskGreen, MaskBlue);
  }
  Pixmaps[i] = std::move(pixmap);
  FrameSeqs[i] = 0;
  Frames[i] = nullptr;
}

TRef<TImage> TImage::CreateSized(int32_t width, int32_t height, int32_t frameCount, int32_t flags,
                                 int32_t maskRed, int32_t maskGreen, int32_t maskBlue) {
  auto image = MakeRef<TImage>();
  image->Width = width;
  image->Height = height;
  image->Flags = flags;
  image->MaskRed = maskRed;
  image->MaskGreen = maskGreen;
  image->MaskBlue = maskBlue;
  // A negative count gives an image with no frames. Pixmaps start null and are allocated by
  // LockPixmap on first use.
  const size_t count = frameCount > 0 ? static_cast<size_t>(frameCount) : 0;
  image->Pixmaps.resize(count);
  image->Frames.resize(count);
  image->FrameSeqs.assign(count, 0);
  return image;
}

TRef<TImage> TImage::FromSource(const TRef<TObject>& source, int32_t flags, int32_t maskRed,
                                int32_t maskGreen, int32_t maskBlue) {
  TRef<TPixmap> pixmap = PixmapOf(source);
  if (pixmap == nullptr) return nullptr;
  TRef<TImage> image =
      CreateSized(pixmap->width, pixmap->height, 1, flags, maskRed, maskGreen, maskBlue);
  image->AssignPixmap(0, pixmap);
  return image;
}

TRef<TImage> TImage::FromStrip(const TRef<TObject>& source, int32_t cellWidth, int32_t cellHeight,
                               int32_t first, int32_t count, int32_t flags, int32_t maskRed,
                               int32_t maskGreen, int32_t maskBlue) {
  TRef<TPixmap> pixmap = PixmapOf(source);
  if (pixmap == nullptr) return nullptr;
  // Cells must be at least one pixel, and the range must lie inside the picture.
  if (cellWidth <= 0 || cellHeight <= 0 || first < 0 || count < 0) {
    WarnLoadFailed("image strip", source, "cells must be at least 1 by 1 and counts positive");
    return nullptr;
  }
  const int32_t across = pixmap->width / cellWidth;
  const int32_t down = pixmap->height / cellHeight;
  // Computed in 64 bits so that large arguments cannot overflow past the check. It also protects
  // the loop: when a cell is wider than the picture, across is 0 and only a count of 0 gets
  // through, so nothing is divided by it.
  if (int64_t{first} + count > int64_t{across} * down) {
    WarnLoadFailed("image strip", source,
                   "the picture holds " + std::to_string(int64_t{across} * down) + " cells of " +
                       std::to_string(cellWidth) + " by " + std::to_string(cellHeight) +
                       ", not cells " + std::to_string(first) + " to " +
                       std::to_string(int64_t{first} + count - 1));
    return nullptr;
  }
  TRef<TImage> image =
      CreateSized(cellWidth, cellHeight, count, flags, maskRed, maskGreen, maskBlue);
  for (int32_t i = first; i < first + count; ++i) {
    // Cells are numbered row by row. A 100 by 64 picture with 32 by 32 cells has 3 across, so cell
    // 4 starts at (32, 32) and the last 4 columns go unused.
    TRef<TPixmap> cell = pixmap->SubWindow(cellWidth * (i % across), cellHeight * (i / across),
                                           cellWidth, cellHeight);
    image->AssignPixmap(i - first, cell->Duplicate());
  }
  return image;
}
