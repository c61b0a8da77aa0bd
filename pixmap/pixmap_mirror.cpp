/*
 * Builds flipped copies in newly allocated pixmaps, pixel by pixel for left to right and row by
 * row for top to bottom.
 */
#include "pixmap/pixmap_mirror.h"

#include <cstring>

TRef<TPixmap> MirrorPixmapX(const TRef<TPixmap>& pixmap) {
  const TPixmap& src = *pixmap;
  TRef<TPixmap> result = AllocPixmap(src.width, src.height, src.format, 4);
  const int bpp = PIXFMT_BYTES[src.format];
  for (int y = 0; y < src.height; ++y) {
    // Starts at the row's last pixel and steps back by whole pixels, so the bytes within each keep
    // their order.
    const uint8_t* from = src.PixelAddress(src.width - 1, y);
    uint8_t* to = result->PixelAddress(0, y);
    for (int x = 0; x < src.width; ++x, from -= bpp, to += bpp) std::memcpy(to, from, bpp);
  }
  return result;
}

TRef<TPixmap> MirrorPixmapY(const TRef<TPixmap>& pixmap) {
  const TPixmap& src = *pixmap;
  TRef<TPixmap> result = AllocPixmap(src.width, src.height, src.format, 4);
  const size_t rowBytes = static_cast<size_t>(src.width) * PIXFMT_BYTES[src.format];
  for (int y = 0; y < src.height; ++y) {
    // With height 4, row 0 comes from row 3. Only pixel bytes are copied, since the pitches may
    // differ.
    std::memcpy(result->PixelAddress(0, y), src.PixelAddress(0, src.height - 1 - y), rowBytes);
  }
  return result;
}
