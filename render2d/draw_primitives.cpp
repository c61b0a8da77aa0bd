/*
 * Turns each primitive into local corners and a screen position for the current driver. The handle
 * offset goes into the local corners, so scale and rotation act on it, while the origin is added
 * to the position and is not scaled.
 */
#include "render2d/draw_primitives.h"

#include "render2d/vell2d_graphics.h"

namespace {

TVell2DGraphics& G(const char* call) {
  return DrawGraphicsFor(call);
}
TVell2DDriver& D(const char* call) {
  return DrawDriverFor(call);
}

}  // namespace

void ClearGraphics() {
  D("ClearGraphics").ClearViewport();
}

void DrawPoint(float x, float y) {
  const TVell2DGraphics& g = G("DrawPoint");
  D("DrawPoint").RenderPoint(x + g.OriginX, y + g.OriginY);
}

void DrawFilledRect(float x, float y, float w, float h) {
  const TVell2DGraphics& g = G("DrawFilledRect");
  const float hx = g.HandleOffsetX, hy = g.HandleOffsetY;
  D("DrawFilledRect").RenderRect(hx, hy, hx + w, hy + h, x + g.OriginX, y + g.OriginY);
}

void DrawSegment(float x, float y, float x2, float y2, int32_t lastPixel) {
  const TVell2DGraphics& g = G("DrawSegment");
  TVell2DDriver& d = D("DrawSegment");
  const float hx = g.HandleOffsetX, hy = g.HandleOffsetY;
  // The end point relative to the position: from (10, 10) to (15, 10) with no handle gives (5, 0).
  const float ex = hx + x2 - x, ey = hy + y2 - y;
  const float tx = x + g.OriginX, ty = y + g.OriginY;
  d.RenderLine(hx, hy, ex, ey, tx, ty);
  if (lastPixel != 0) {
    // RenderPoint applies no matrix, so the end is transformed here to meet the line's. In the
    // example above, an MatrixXX of 2 with the cross terms 0 plots x = 10 + 5 * 2 = 20.
    d.RenderPoint(tx + ex * g.MatrixXX + ey * g.MatrixXY, ty + ex * g.MatrixYX + ey * g.MatrixYY);
  }
}

void DrawFilledOval(float x, float y, float w, float h) {
  const TVell2DGraphics& g = G("DrawFilledOval");
  const float hx = g.HandleOffsetX, hy = g.HandleOffsetY;
  D("DrawFilledOval").RenderOval(hx, hy, hx + w, hy + h, x + g.OriginX, y + g.OriginY);
}

void DrawPolygon(std::span<const float> xy) {
  const TVell2DGraphics& g = G("DrawPolygon");
  D("DrawPolygon").RenderPolygon(xy, g.HandleOffsetX, g.HandleOffsetY, g.OriginX, g.OriginY);
}
