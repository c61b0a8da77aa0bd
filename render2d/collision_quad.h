#pragma once

#include <array>

#include "pixmap/pixmap.h"

// A shape to test for collision: its four screen corners with texture coordinates, its bounding
// box, and optionally the pixmap whose solid texels are all it covers.
class TQuad : public TObject {
 public:
  TQuad() = default;
  // Unlinks the chain behind it one quad at a time, so that a long layer or free list does not
  // recurse through its destructors.
  ~TQuad() override;
  TQuad(const TQuad&) = delete;
  TQuad& operator=(const TQuad&) = delete;

  // Stores the corners top-left, top-right, bottom-right, bottom-left of the untransformed shape
  // with u, v = (0,0), (1,0), (1,1), (0,1), and their bounding box.
  virtual void SetCorners(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                          float y3);

  TRef<TQuad> Link;    // next quad in the same layer or in the free list
  TRef<TObject> Id;    // the caller's object, reported when something collides with this quad
  TRef<TPixmap> Mask;  // null: solid
  float MinX = 0.0f;
  float MinY = 0.0f;
  float MaxX = 0.0f;
  float MaxY = 0.0f;
  std::array<float, 16> Corners{};  // x, y, u, v per corner
};
