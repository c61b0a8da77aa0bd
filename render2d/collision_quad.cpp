/*
 * Keeps a quad's bounding box in step with its corners, and takes apart the chain linked behind a
 * dying quad.
 */
#include "render2d/collision_quad.h"

#include <algorithm>

TQuad::~TQuad() {
  TRef<TQuad> next = std::move(Link);
  // A count of 1 means only this local holds the quad; one held elsewhere still needs its Link, so
  // the walk stops there.
  while (next != nullptr && next->RefCount() == 1) {
    TRef<TQuad> after = std::move(next->Link);
    next = std::move(after);
  }
}

void TQuad::SetCorners(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                       float y3) {
  Corners = {x0, y0, 0.0f, 0.0f, x1, y1, 1.0f, 0.0f, x2, y2, 1.0f, 1.0f, x3, y3, 0.0f, 1.0f};
  MinX = std::min({x0, x1, x2, x3});
  MinY = std::min({y0, y1, y2, y3});
  MaxX = std::max({x0, x1, x2, x3});
  MaxY = std::max({y0, y1, y2, y3});
}
