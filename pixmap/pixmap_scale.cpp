#include "pixmap/pixmap_scale.h"

#include <cmath>
#include <vector>

#include "pixmap/pixel_conversion.h"

namespace {

// Where a target pixel samples the source along one axis: the first source pixel, the weight of
// the next one, and the byte step to it (0 when clamped at an edge). Single precision
// throughout, each step rounded as it is stored, so results are the same on every machine.
struct Sample {
  int first;
  float weight;
  int step;
};

Sample SampleAt(int target, float scale, int sourceSize, int stride) {
  const float centre = (static_cast<float>(target) + 0.5f) * scale - 0.5f;
  const float floored = std::floor(centre);
  Sample s{static_cast<int>(floored), centre - floored, stride};
  if (s.first < 0) {
    s = {0, 0.0f, 0};
  } else if (s.first >= sourceSize - 1) {
    s = {sourceSize - 1, 0.0f, 0};
  }
  return s;
}

}  // namespace

TRef<TPixmap> ScalePixmap(const TRef<TPixmap>& pixmap, int newWidth, int newHeight) {
  const TRef<TPixmap> src =
      pixmap->format == PIXFMT_RGBA8888 ? pixmap : pixmap->ToFormat(PIXFMT_RGBA8888);
  std::vector<uint8_t> row(static_cast<size_t>(newWidth) * 4);
  const float xScale = static_cast<float>(src->width) / static_cast<float>(newWidth);
  const float yScale = static_cast<float>(src->height) / static_cast<float>(newHeight);
  TRef<TPixmap> result = AllocPixmap(newWidth, newHeight, pixmap->format, 4);

  for (int ty = 0; ty < newHeight; ++ty) {
    const Sample sy = SampleAt(ty, yScale, src->height, src->pitch);
    const uint8_t* sourceRow = src->PixelAddress(0, sy.first);
    for (int tx = 0; tx < newWidth; ++tx) {
      const Sample sx = SampleAt(tx, xScale, src->width, 4);
      const uint8_t* p = sourceRow + sx.first * 4;
      for (int k = 0; k < 4; ++k) {
        const int p00 = p[k], p01 = p[sx.step + k];
        const int p10 = p[sy.step + k], p11 = p[sy.step + sx.step + k];
        const float top = static_cast<float>(p00) + static_cast<float>(p01 - p00) * sx.weight;
        const float bottom = static_cast<float>(p10) + static_cast<float>(p11 - p10) * sx.weight;
        const float value = top + (bottom - top) * sy.weight;
        row[tx * 4 + k] = static_cast<uint8_t>(static_cast<int>(value));
      }
    }
    ConvertPixelRun(row.data(), PIXFMT_RGBA8888, result->PixelAddress(0, ty), result->format,
                    newWidth);
  }
  return result;
}
