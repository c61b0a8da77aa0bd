#pragma once

#include <cstdint>
#include <vector>

#include "render2d/collision_quad.h"
#include "render2d/image.h"

// Pixel-exact collision in screen space between images and rectangles, placed with the current
// origin, rotation and scale exactly as they would be drawn, each image by its own handle.
// Shapes can be written into 32 collision layers and tested against a set of them; layer masks
// are bit sets, bit i selecting layer i. The functions that make quads need a current 2D
// graphics for its origin. Layer 31 is scratch for TestImagesOverlap and
// TestImagesOverlapTransformed.

// Empties every selected layer; mask 0 empties all 32. Their quads go to the free list.
void ClearCollisionLayers(int32_t mask);
// The ids of the quads in the collideMask layers that the frame, drawn at (x, y), touches; then
// the frame is written into the writeMask layers with the given id.
std::vector<TRef<TObject>> OverlapImageLayers(const TRef<TImage>& image, int32_t x, int32_t y,
                                              int32_t frame, int32_t collideMask, int32_t writeMask,
                                              const TRef<TObject>& id);
// The same for a solid rectangle.
std::vector<TRef<TObject>> OverlapRectLayers(int32_t x, int32_t y, int32_t width, int32_t height,
                                             int32_t collideMask, int32_t writeMask,
                                             const TRef<TObject>& id);
// 1 when the two frames, drawn at their positions with the current rotation and scale, share a
// solid pixel, else 0.
int32_t TestImagesOverlap(const TRef<TImage>& image1, int32_t x1, int32_t y1, int32_t frame1,
                          const TRef<TImage>& image2, int32_t x2, int32_t y2, int32_t frame2);
// As TestImagesOverlap with each image's own rotation and scale; the drawing state's rotation
// and scale are set back afterwards.
int32_t TestImagesOverlapTransformed(const TRef<TImage>& image1, int32_t x1, int32_t y1,
                                     int32_t frame1, float rotation1, float scaleX1, float scaleY1,
                                     const TRef<TImage>& image2, int32_t x2, int32_t y2,
                                     int32_t frame2, float rotation2, float scaleX2, float scaleY2);
// The matrix quads are transformed with; kept equal to the drawing matrix by UpdateDrawMatrix.
void SetCollisionMatrix(float xx, float xy, float yx, float yy);
// All zero until the first SetCollisionMatrix.
void GetCollisionMatrix(float& xx, float& xy, float& yx, float& yy);

// A quad for the frame (or, without an image, a solid rectangle) of w by h at (x, y), from the
// free list when it has one. A frame whose pixmap has alpha becomes the mask.
TRef<TQuad> MakeQuad(const TRef<TImage>& image, int32_t frame, float x, float y, float w, float h,
                     const TRef<TObject>& id);
// The ids of the quads in the collideMask layers that overlap quad, in the order found; then
// copies of quad are written at the head of the writeMask layers.
std::vector<TRef<TObject>> CollideQuad(const TRef<TQuad>& quad, int32_t collideMask,
                                       int32_t writeMask);
// Non-zero when the bounding boxes touch and a screen pixel is covered by both.
int32_t QuadsOverlap(TQuad& a, TQuad& b);

// Makes the 32 empty layers; run by the 2D drawing module at start-up.
void CreateCollisionLayers();
