/*
 * Compares two pixmaps for tests and builds small ones from literal bytes. SamePixels stops at the
 * first difference, puts it in the assertion message and then writes both images through WritePam,
 * which converts them to RGBA whatever their format.
 */
#include "tests/pixmap/pixmap_compare.h"

#include <fstream>
#include <vector>

#include "pixmap/pixel_conversion.h"

namespace {

// A portable arbitrary map (PAM) of the pixmap in RGBA, readable by common image viewers.
void WritePam(const TRef<TPixmap>& pixmap, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P7\nWIDTH " << pixmap->width << "\nHEIGHT " << pixmap->height
      << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  // Rows are converted one at a time because a pixmap's rows may be padded, while the image file
  // holds them tightly packed.
  std::vector<uint8_t> row(pixmap->width * 4);
  for (int y = 0; y < pixmap->height; ++y) {
    ConvertPixelRun(pixmap->PixelAddress(0, y), pixmap->format, row.data(), PIXFMT_RGBA8888,
                    pixmap->width);
    out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
  }
}

}  // namespace

testing::AssertionResult SamePixels(const TRef<TPixmap>& actual, const TRef<TPixmap>& expected,
                                    const std::string& name) {
  // The result also steers the loops: once it turns into a failure, both end, so the message names
  // the first differing pixel in row order.
  testing::AssertionResult result = testing::AssertionSuccess();
  // Sizes come first, so that the loops below read inside both pixmaps.
  if (actual->width != expected->width || actual->height != expected->height) {
    result = testing::AssertionFailure()
             << "size " << actual->width << "x" << actual->height << ", expected "
             << expected->width << "x" << expected->height;
  } else {
    for (int y = 0; y < actual->height && result; ++y) {
      for (int x = 0; x < actual->width && result; ++x) {
        const uint32_t a = actual->GetPixel(x, y), e = expected->GetPixel(x, y);
        if (a != e) {
          result = testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is " << std::hex << a << ", expected " << e;
        }
      }
    }
  }
  if (!result) {
    WritePam(actual, name + "-actual.pam");
    WritePam(expected, name + "-expected.pam");
    result << " (images written to " << name << "-actual.pam and -expected.pam)";
  }
  return result;
}

TRef<TPixmap> PixmapFromRGBA(int width, int height, int format,
                             std::initializer_list<uint8_t> rgba) {
  // The list must hold width * height * 4 bytes. The wrapper points into the list's own array,
  // which lives no longer than the caller's expression, so the pixels are pasted into a newly
  // allocated pixmap and the wrapper is not returned.
  auto source = WrapPixmapMemory(const_cast<uint8_t*>(rgba.begin()), width, height, width * 4,
                                 PIXFMT_RGBA8888);
  auto pixmap = AllocPixmap(width, height, format, 4);
  pixmap->PasteFrom(source, 0, 0);
  return pixmap;
}
