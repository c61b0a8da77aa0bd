#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pixmap/pixmap.h"

// One polygon being scan-converted: per-vertex values (value 0 is x, value 1 is y) and the
// left and right edges at the current scanline, each value stepped by its own increment.
class rpoly : public TObject {
 public:
  TRef<TPixmap> Texture;    // sampled by the span callback; may be null
  std::span<float> Values;  // Channels floats per vertex, the caller's array
  int32_t Channels = 0;
  int32_t VertexCount = 0;
  int32_t ValueCount = 0;
  std::vector<float> LeftValues;
  std::vector<float> LeftSteps;
  std::vector<float> RightValues;
  std::vector<float> RightSteps;
  int32_t LeftIndex = 0;   // value index of the upper vertex of the current left edge
  int32_t RightIndex = 0;  // and of the right edge
  int32_t TopY = 0;        // smallest vertex y, truncated
  int32_t State = 0;       // 0 not yet started, 1 active, 2 finished
};

// Called once per scanline with the active polygons, in the order they became active. A
// negative result stops the scan and is returned.
using TSpanCallback = int32_t (*)(std::span<rpoly* const> active, int32_t count, int32_t y);

// Scan-converts the polygons together, scanline by scanline from the smallest to the largest
// truncated vertex y, calling back for every scanline on which at least one is active. The
// polygons' values are brought into a common winding in place. Returns the last callback
// result, or 0. A polygon with fewer than two channels or no vertex takes no part.
int32_t ScanPolygons(std::span<const std::span<float>> polygons, std::span<const int32_t> channels,
                     std::span<const TRef<TPixmap>> textures, TSpanCallback callback);

// Reverses the vertices (all channels) when no fan triangle turns the other way, so that
// walking forward from the top vertex follows the polygon's right-hand side on a y-down screen.
void NormaliseWinding(std::span<float> values, int32_t channels);

// (cx - bx)(by - ay) - (bx - ax)(cy - by), truncated toward zero.
int32_t TurnValue(float ax, float ay, float bx, float by, float cx, float cy);

// The collision span test: -1 when the first two active polygons share a pixel of row y where
// every textured polygon's texel is solid (alpha 128 or more), else 0.
int32_t SpanOverlapTest(std::span<rpoly* const> active, int32_t count, int32_t y);

// A float truncated toward zero into int32, saturating at the ends of the range (NaN gives 0).
int32_t TruncateToInt(float value);
