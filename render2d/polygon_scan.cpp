/*
 * Walks polygons down the screen row by row and hands those crossing each row to a callback, with
 * left and right edge values interpolated for that row. A polygon has two edges in play, walked in
 * opposite directions from its top vertex, and goes from state 0 (waiting) through 1 (active) to 2
 * (finished). SpanOverlapTest has the shape of such a callback and reports polygons that share a
 * solid pixel; a negative result ends the scan.
 */
#include "render2d/polygon_scan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Span marks of the collision test, one per pixel of the shared span; grown, never shrunk.
std::vector<int32_t>& SpanScratch() {
  static std::vector<int32_t> scratch;
  return scratch;
}

// index is the offset of a vertex's first float in Values, not a vertex number.
int32_t VertexY(const rpoly& p, int32_t index) {
  return TruncateToInt(p.Values[static_cast<size_t>(index) + 1]);
}

// Moves one edge of p on to the vertex pair that spans scanline y, walking from *index in
// direction step (minus or plus Channels). Returns false when the walk comes back to where it
// started: the polygon has no edge left on this side.
bool AdvanceEdge(rpoly& p, int32_t y, int32_t step, int32_t& index, std::vector<float>& values,
                 std::vector<float>& steps) {
  int32_t upper = index;
  int32_t lower = index;
  for (;;) {
    lower = (lower + step + p.ValueCount) % p.ValueCount;
    if (lower == index) return false;
    if (VertexY(p, lower) > y) break;
    upper = lower;
  }
  // lower lies below y and upper does not, so rows is at least 1 and can be divided by.
  const auto rows = static_cast<float>(int64_t{VertexY(p, lower)} - VertexY(p, upper));
  for (int32_t k = 0; k < p.Channels; ++k) {
    const float top = p.Values[static_cast<size_t>(upper + k)];
    const float bottom = p.Values[static_cast<size_t>(lower + k)];
    steps[static_cast<size_t>(k)] = (bottom - top) / rows;
    // Half a step in samples the middle of the row: from x 10 at y 0 to x 18 at y 4 the step is 2,
    // and the rows get 11, 13, 15 and 17.
    values[static_cast<size_t>(k)] = top + 0.5f * steps[static_cast<size_t>(k)];
  }
  index = lower;
  return true;
}

void Finish(rpoly& p, std::vector<rpoly*>& active) {
  // A flat polygon finishes while still in state 0 and has no list entry to erase.
  if (p.State == 1) active.erase(std::find(active.begin(), active.end(), &p));
  p.State = 2;
}

void Activate(rpoly& p, std::vector<rpoly*>& active) {
  if (p.State != 0) return;
  p.State = 1;
  active.push_back(&p);
}

// Alpha of the texel (x, y); formats without alpha are solid.
int32_t TexelAlpha(const TPixmap& texture, int32_t x, int32_t y) {
  const uint8_t* pixel = texture.PixelAddress(x, y);
  switch (texture.format) {
    case PIXFMT_RGBA8888:
    case PIXFMT_BGRA8888:
      return pixel[3];
    case PIXFMT_A8:
    case PIXFMT_ALPHA8:
      return pixel[0];
    default:
      return 255;
  }
}

float Clamp01(float value) {
  if (!(value >= 0.0f)) return 0.0f;
  if (!(value <= 1.0f)) return 1.0f;
  return value;
}

}  // namespace

// Drops the fraction, 3.9 to 3 and -3.9 to -3. NaN gives 0 and values out of range stop at the
// int32 limits, because casting them directly is undefined.
int32_t TruncateToInt(float value) {
  if (!(value == value)) return 0;
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  const double truncated = std::trunc(static_cast<double>(value));
  if (truncated <= kMin) return std::numeric_limits<int32_t>::min();
  if (truncated >= kMax) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(truncated);
}

// Negative when a, b, c turn clockwise with y growing downwards: (0,0), (10,0), (10,10) gives
// -100. Truncation makes slight turns, such as -0.5, count as straight.
int32_t TurnValue(float ax, float ay, float bx, float by, float cx, float cy) {
  return TruncateToInt((cx - bx) * (by - ay) - (bx - ax) * (cy - by));
}

// Tests the triangles fanned from the first vertex and keeps the order at the first clockwise one;
// otherwise it reverses the vertices in place, in the caller's own floats. ScanPolygons relies on
// this order: stepping backwards from the top must follow the left side.
void NormaliseWinding(std::span<float> values, int32_t channels) {
  if (channels < 2) return;
  const size_t c = static_cast<size_t>(channels);
  const size_t n = values.size() / c;
  for (size_t i = 2; i < n; ++i) {
    const float* a = &values[0];
    const float* b = &values[(i - 1) * c];
    const float* d = &values[i * c];
    if (TurnValue(a[0], a[1], b[0], b[1], d[0], d[1]) < 0) return;
  }
  for (size_t k = 0; k < n / 2; ++k) {
    std::swap_ranges(values.begin() + static_cast<ptrdiff_t>(k * c),
                     values.begin() + static_cast<ptrdiff_t>((k + 1) * c),
                     values.begin() + static_cast<ptrdiff_t>((n - 1 - k) * c));
  }
}

// channels and textures need an entry for each polygon. Returns the last callback result, which is
// the negative one if that stopped the scan, or 0 when no row had an active polygon.
int32_t ScanPolygons(std::span<const std::span<float>> polygons, std::span<const int32_t> channels,
                     std::span<const TRef<TPixmap>> textures, TSpanCallback callback) {
  std::vector<rpoly> polys(polygons.size());
  int32_t ymin = std::numeric_limits<int32_t>::max();
  int32_t ymax = std::numeric_limits<int32_t>::min();
  for (size_t j = 0; j < polys.size(); ++j) {
    rpoly& p = polys[j];
    p.Texture = textures[j];
    p.Values = polygons[j];
    p.Channels = channels[j];
    if (p.Channels < 2 || p.Values.size() < static_cast<size_t>(p.Channels)) {
      p.State = 2;
      continue;
    }
    p.VertexCount = static_cast<int32_t>(p.Values.size() / static_cast<size_t>(p.Channels));
    p.ValueCount = p.VertexCount * p.Channels;
    const size_t c = static_cast<size_t>(p.Channels);
    p.LeftValues.assign(c, 0.0f);
    p.LeftSteps.assign(c, 0.0f);
    p.RightValues.assign(c, 0.0f);
    p.RightSteps.assign(c, 0.0f);
    // Has to precede the search for the top, since reversing moves the vertices that the indices
    // point at.
    NormaliseWinding(p.Values.first(static_cast<size_t>(p.ValueCount)), p.Channels);
    p.TopY = VertexY(p, 0);
    for (int32_t i = 0; i < p.ValueCount; i += p.Channels) {
      const int32_t vy = VertexY(p, i);
      if (vy < p.TopY) {
        p.TopY = vy;
        p.LeftIndex = p.RightIndex = i;
      }
      ymax = std::max(ymax, vy);
    }
    ymin = std::min(ymin, p.TopY);
  }

  std::vector<rpoly*> active;
  active.reserve(polys.size());
  int32_t result = 0;
  // The bottom row is excluded: y from 0 to 4 covers rows 0 to 3.
  for (int64_t row = ymin; row < ymax; ++row) {
    const auto y = static_cast<int32_t>(row);
    for (rpoly& p : polys) {
      if (p.State == 2 || (p.State == 0 && p.TopY > y)) continue;
      // Both sides start here at the top vertex; later a side comes back when the lower vertex of
      // its edge is reached.
      if (y >= VertexY(p, p.LeftIndex)) {
        if (!AdvanceEdge(p, y, -p.Channels, p.LeftIndex, p.LeftValues, p.LeftSteps)) {
          Finish(p, active);
          continue;
        }
        Activate(p, active);
      }
      if (y >= VertexY(p, p.RightIndex)) {
        if (!AdvanceEdge(p, y, p.Channels, p.RightIndex, p.RightValues, p.RightSteps)) {
          Finish(p, active);
          continue;
        }
        Activate(p, active);
      }
    }
    if (!active.empty()) {
      result = callback(active, static_cast<int32_t>(active.size()), y);
      if (result < 0) return result;
    }
    for (rpoly* p : active) {
      for (size_t k = 0; k < p->LeftValues.size(); ++k) {
        p->LeftValues[k] += p->LeftSteps[k];
        p->RightValues[k] += p->RightSteps[k];
      }
    }
  }
  return result;
}

int32_t SpanOverlapTest(std::span<rpoly* const> active, int32_t count, int32_t /*y*/) {
  if (count < 2) return 0;
  const rpoly& p = *active[0];
  const rpoly& q = *active[1];
  // Spans that only touch share no pixel; the negated form also rejects NaN.
  if (!(q.LeftValues[0] < p.RightValues[0]) || !(p.LeftValues[0] < q.RightValues[0])) return 0;
  const int32_t l = std::max(TruncateToInt(p.LeftValues[0]), TruncateToInt(q.LeftValues[0]));
  const int32_t r = std::min(TruncateToInt(p.RightValues[0]), TruncateToInt(q.RightValues[0]));
  if (int64_t{r} - l <= 0) return 0;
  const auto n = static_cast<size_t>(int64_t{r} - l);
  std::vector<int32_t>& marks = SpanScratch();
  if (marks.size() < n) marks.resize(n);
  std::fill_n(marks.begin(), n, 0);

  for (size_t j = 0; j < static_cast<size_t>(count); ++j) {
    const rpoly& poly = *active[j];
    // Without u and v to sample, a textured polygon covers its span like a solid one.
    if (poly.Texture == nullptr || poly.LeftValues.size() < 4) {
      for (size_t i = 0; i < n; ++i) {
        // The mark was left by an earlier polygon, so both cover this pixel.
        if (marks[i] != 0) return -1;
        marks[i] = -1;
      }
      continue;
    }
    const TPixmap& texture = *poly.Texture;
    const int32_t tw = texture.width;
    const int32_t th = texture.height;
    // A texture without texels has nothing solid.
    if (tw <= 0 || th <= 0) continue;
    const int32_t e = TruncateToInt(poly.LeftValues[0]);
    const int32_t f = TruncateToInt(poly.RightValues[0]);
    if (int64_t{f} - e < 1) continue;
    const auto width = static_cast<float>(f - e);
    const float du = (poly.RightValues[2] - poly.LeftValues[2]) / width;
    const float dv = (poly.RightValues[3] - poly.LeftValues[3]) / width;
    // Samples at pixel centres. With e 10, f 20, l 12 and u running from 0 to 1, offset is 2.5 and
    // u 0.25, which is texel 2 of 8.
    const auto offset = static_cast<float>(int64_t{l} - e) + 0.5f;
    float u = poly.LeftValues[2] + du * offset;
    float v = poly.LeftValues[3] + dv * offset;
    for (size_t i = 0; i < n; ++i) {
      u = Clamp01(u);
      v = Clamp01(v);
      // A u of exactly 1 would give tw, one past the last texel.
      const int32_t tx = std::min(TruncateToInt(u * static_cast<float>(tw)), tw - 1);
      const int32_t ty = std::min(TruncateToInt(v * static_cast<float>(th)), th - 1);
      if (TexelAlpha(texture, tx, ty) >= 128) {
        if (marks[i] != 0) return -1;
        marks[i] = -1;
      }
      u += du;
      v += dv;
    }
  }
  return 0;
}
