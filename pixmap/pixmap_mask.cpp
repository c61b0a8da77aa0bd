/*
 * Turns a key colour into transparency, working on RGBA bytes and converting the source first when
 * it has another format.
 */
#include "pixmap/pixmap_mask.h"

#include <algorithm>

TRef<TPixmap> MaskPixmapColour(const TRef<TPixmap>& pixmap, int r, int g, int b) {
  const TRef<TPixmap> src =
      pixmap->format == PIXFMT_RGBA8888 ? pixmap : pixmap->ToFormat(PIXFMT_RGBA8888);
  const int width = src->width, height = src->height;
  TRef<TPixmap> result = AllocPixmap(width, height, PIXFMT_RGBA8888, 4);
  // The parameters are compared as ints, so a key component outside 0 to 255 matches no pixel.
  auto isKey = [&](const uint8_t* p) { return p[0] == r && p[1] == g && p[2] == b; };

  for (int y = 0; y < height; ++y) {
    const uint8_t* in = src->PixelAddress(0, y);
    uint8_t* out = result->PixelAddress(0, y);
    for (int x = 0; x < width; ++x, in += 4, out += 4) {
      if (!isKey(in)) {
        out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = 255;
        continue;
      }
      int sum[3] = {0, 0, 0}, n = 0;
      // The 3 by 3 block is clamped to the picture, and reads come from src, so pixels already
      // written do not affect the average.
      for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny) {
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx) {
          const uint8_t* q = src->PixelAddress(nx, ny);
          if (isKey(q)) continue;
          sum[0] += q[0], sum[1] += q[1], sum[2] += q[2];
          ++n;
        }
      }
      // Red values 100, 101 and 103 give 304 / 3 = 101; with no non-key neighbour the colour is
      // black.
      for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(n > 0 ? sum[k] / n : 0);
      out[3] = 0;
    }
  }
  return result;
}
