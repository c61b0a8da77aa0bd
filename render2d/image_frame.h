#pragma once

#include "core/object.h"

// A picture a 2D driver has made ready to draw. It belongs to the driver that made it; the last
// reference releases what the driver allocated for it.
class TImageFrame : public TObject {
 public:
  // Draws the whole picture stretched over the local rectangle (x0, y0)-(x1, y1), through the
  // driver's current matrix and translated by (tx, ty).
  virtual void RenderFrame(float x0, float y0, float x1, float y1, float tx, float ty) = 0;
};
