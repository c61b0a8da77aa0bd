/*
 * Builds expected pictures and compares them pixel by pixel with what a test read back. Only red,
 * green and blue count: alpha is masked off before comparing. On a mismatch the assertion text
 * lists the first few differing pixels, and both pictures are written out as PPM files for
 * viewing.
 */
#include "pixel_check.h"

#include <cstdio>
#include <sstream>

namespace {

void WritePpm(const std::string& path, const TRef<TPixmap>& picture) {
  FILE* file = std::fopen(path.c_str(), "wb");
  // A file that can't be opened is skipped, as the caller reports the mismatch anyway.
  if (file == nullptr) return;
  std::fprintf(file, "P6\n%d %d\n255\n", picture->width, picture->height);
  for (int y = 0; y < picture->height; ++y) {
    for (int x = 0; x < picture->width; ++x) {
      const uint8_t* p = picture->PixelAddress(x, y);
      // PPM wants red, green, blue, so the picture must store its bytes in that order.
      std::fwrite(p, 1, 3, file);
    }
  }
  std::fclose(file);
}

}  // namespace

TRef<TPixmap> SolidPicture(int w, int h, uint32_t rgb) {
  TRef<TPixmap> picture = TPixmap::Allocate(w, h, PIXFMT_RGBA8888, 4);
  picture->FillPixels(0xFF000000u | rgb);
  return picture;
}

void PaintRect(const TRef<TPixmap>& picture, int x, int y, int w, int h, uint32_t rgb) {
  // There is no clipping here, and a width or height of zero or less paints nothing.
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) picture->SetPixel(i, j, 0xFF000000u | rgb);
  }
}

uint32_t PixelRgb(const TRef<TPixmap>& picture, int x, int y) {
  return picture->GetPixel(x, y) & 0xFFFFFFu;
}

::testing::AssertionResult SamePicture(const std::string& name, const TRef<TPixmap>& actual,
                                       const TRef<TPixmap>& expected) {
  // Checked first, because the loops below use the bounds of actual for both pictures.
  if (actual->width != expected->width || actual->height != expected->height) {
    return ::testing::AssertionFailure()
           << name << ": size " << actual->width << "x" << actual->height << ", expected "
           << expected->width << "x" << expected->height;
  }
  std::ostringstream report;
  int differences = 0;
  for (int y = 0; y < actual->height; ++y) {
    for (int x = 0; x < actual->width; ++x) {
      const uint32_t a = PixelRgb(actual, x, y), e = PixelRgb(expected, x, y);
      if (a == e) continue;
      if (differences < 8) {
        // std::hex stays in force on the stream, so std::dec must restore decimal for the next
        // coordinates.
        report << " (" << x << "," << y << ") is " << std::hex << a << " not " << e << std::dec;
      }
      // Counting goes on past the eight listed pixels, so the total is complete.
      ++differences;
    }
  }
  if (differences == 0) return ::testing::AssertionSuccess();
  WritePpm(name + "-actual.ppm", actual);
  WritePpm(name + "-expected.ppm", expected);
  return ::testing::AssertionFailure()
         << name << ": " << differences << " pixels differ;" << report.str();
}
