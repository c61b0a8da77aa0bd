#pragma once

#include <cstdint>
#include <span>

// Primitives drawn on the current 2D graphics with its state: the handle is applied, then scale
// and rotation, then the position plus the origin. They need a current context.

// Fills the viewport with the clear colour.
void ClearGraphics();
// One pixel at the position plus the origin; handle, scale and rotation do not apply.
void DrawPoint(float x, float y);
void DrawFilledRect(float x, float y, float w, float h);
// A line from (x, y) to (x2, y2); a non-zero lastPixel also plots its end point.
void DrawSegment(float x, float y, float x2, float y2, int32_t lastPixel);
void DrawFilledOval(float x, float y, float w, float h);
// xy holds x, y pairs; fewer than three points or an odd count draws nothing.
void DrawPolygon(std::span<const float> xy);
