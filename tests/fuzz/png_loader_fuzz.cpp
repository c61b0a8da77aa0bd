// The PNG loader over untrusted bytes. It answers null for anything it cannot decode; a stream
// error may pass (the pixmap loading procedure takes it for "not mine"), nothing else may. A
// pixmap it does answer is of a size it accepts and in one of its two formats.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pixmap/pixmap_loader_png.h"
#include "tests/fuzz/checksum_repair.h"
#include "tests/fuzz/fuzz_input.h"

namespace {
// Constructing a loader registers it for good, so there is one for the whole run.
TRef<TPixmapLoaderPNG>& Loader() {
  static TRef<TPixmapLoaderPNG> loader;
  return loader;
}

void Load(const uint8_t* data, size_t size) {
  TRef<TPixmap> pixmap;
  try {
    pixmap = Loader()->TryLoad(InputStream(data, size));
  } catch (const TStreamException&) {
    return;
  }
  if (pixmap == nullptr) return;
  if (pixmap->format != PIXFMT_RGB888 && pixmap->format != PIXFMT_RGBA8888)
    FuzzFailure("pixmap format is neither RGB888 nor RGBA8888");
  if (pixmap->width < 1 || pixmap->height < 1 || pixmap->width > 16384 || pixmap->height > 16384)
    FuzzFailure("pixmap size outside 1 to 16384");
  if (pixmap->pitch < pixmap->width * PIXFMT_BYTES[pixmap->format])
    FuzzFailure("pixmap rows overlap");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Loader() = MakeRef<TPixmapLoaderPNG>();
  return 0;
}

// The bytes as they came, then with every chunk checksum put right.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Load(data, size);
  std::vector<uint8_t> repaired(data, data + size);
  RepairPngChunkChecksums(repaired);
  if (!std::equal(repaired.begin(), repaired.end(), data)) Load(repaired.data(), repaired.size());
  return 0;
}
