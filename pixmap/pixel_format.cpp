/*
 * Translates one pixel between its bytes in memory and an ARGB word. The word is built and split
 * with shifts, so its value does not depend on the machine's byte order.
 */
#include "pixmap/pixel_format.h"

uint32_t LoadPixelColour(const uint8_t* p, int format) {
  auto argb = [](uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
  };
  switch (format) {
    case PIXFMT_I8:
      return argb(255, p[0], p[0], p[0]);
    case PIXFMT_A8:
      return argb(p[0], 255, 255, 255);
    case PIXFMT_BGR888:
      // No alpha is stored, so the pixel loads as opaque: bytes 1, 2, 3 give 0xFF030201.
      return argb(255, p[2], p[1], p[0]);
    case PIXFMT_RGB888:
      return argb(255, p[0], p[1], p[2]);
    case PIXFMT_BGRA8888:
      return argb(p[3], p[2], p[1], p[0]);
    case PIXFMT_RGBA8888:
      return argb(p[3], p[0], p[1], p[2]);
    default:
      return 0;
  }
}

void StorePixelColour(uint8_t* p, int format, uint32_t argb) {
  // Narrowing to uint8_t keeps the low byte of each shifted value, which is why no masks are
  // needed.
  const uint8_t a = argb >> 24, r = argb >> 16, g = argb >> 8, b = argb;
  switch (format) {
    case PIXFMT_I8:
      // The sum is made in int, so it cannot wrap: 10, 20, 40 gives 70 / 3 = 23.
      p[0] = static_cast<uint8_t>((r + g + b) / 3);
      break;
    case PIXFMT_A8:
      // The colour is dropped, so the pixel loads back as white with this alpha.
      p[0] = a;
      break;
    case PIXFMT_BGR888:
      p[0] = b, p[1] = g, p[2] = r;
      break;
    case PIXFMT_RGB888:
      p[0] = r, p[1] = g, p[2] = b;
      break;
    case PIXFMT_BGRA8888:
      p[0] = b, p[1] = g, p[2] = r, p[3] = a;
      break;
    case PIXFMT_RGBA8888:
      p[0] = r, p[1] = g, p[2] = b, p[3] = a;
      break;
    default:
      break;
  }
}
