// The PNG loader over untrusted bytes. It answers null for anything it cannot decode; a stream
// error may pass (the pixmap loading procedure takes it for "not mine"), nothing else may. A
// pixmap it does answer is of a size it accepts and in one of its two formats.
#include <cstddef>
#include <cstdint>

#include "pixmap/pixmap_loader_png.h"
#include "tests/fuzz/fuzz_input.h"

namespace {
// Constructing a loader registers it for good, so there is one for the whole run.
TRef<TPixmapLoaderPNG>& Loader() {
  static TRef<TPixmapLoaderPNG> loader;
  return loader;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Loader() = MakeRef<TPixmapLoaderPNG>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TRef<TPixmap> pixmap;
  try {
    pixmap = Loader()->TryLoad(InputStream(data, size));
  } catch (const TStreamException&) {
    return 0;
  }
  if (pixmap == nullptr) return 0;
  if (pixmap->format != PIXFMT_RGB888 && pixmap->format != PIXFMT_RGBA8888)
    FuzzFailure("pixmap format is neither RGB888 nor RGBA8888");
  if (pixmap->width < 1 || pixmap->height < 1 || pixmap->width > 16384 || pixmap->height > 16384)
    FuzzFailure("pixmap size outside 1 to 16384");
  if (pixmap->pitch < pixmap->width * PIXFMT_BYTES[pixmap->format])
    FuzzFailure("pixmap rows overlap");
  return 0;
}
