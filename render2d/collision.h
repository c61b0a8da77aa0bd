#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "render2d/collision_quad.h"
#include "render2d/image.h"

// Pixel-exact collision in screen space between images and rectangles, placed with the current
// origin, rotation and scale exactly as they would be drawn, each image by its own handle.
// Shapes can be written into 32 collision layers and tested against a set of them; layer masks
// are bit sets, bit i selecting layer i. The functions that make quads need a current 2D
// graphics for its origin. Layer 31 is scratch for TestImagesOverlap and
// TestImagesOverlapTransformed.
//
// Being read from the drawing state, the rotation and scale left by other drawing apply: text
// drawn scaled makes the tests after it scaled too. Set them back with
// SetDrawRotationScale(0, 1, 1), or draw inside a TDrawStateScope (render2d/draw_state_scope.h).
//
// Every test takes whole-number positions or float ones. A float position is first rounded to
// the pixel that drawing at it fills: OpenGL fills a pixel when its centre lies inside the shape,
// so an image drawn at x covers pixels from x rounded to the nearest whole number, a fraction of
// exactly .5 going down for x (0.5 fills from pixel 0, -0.5 from -1) and up for y (0.5 fills
// from row 1). A float test then answers as the whole-number test at those positions, which is
// what the screen shows for images with whole-number handles and origin. Calls with whole
// numbers only take the int32_t forms; any mix with float or double takes the float ones.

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
// The float forms: each position rounded as said at the top, then as above.
std::vector<TRef<TObject>> OverlapImageLayers(const TRef<TImage>& image, float x, float y,
                                              int32_t frame, int32_t collideMask, int32_t writeMask,
                                              const TRef<TObject>& id);
// The rectangle's edges are rounded, so that it covers the pixels DrawFilledRect fills.
std::vector<TRef<TObject>> OverlapRectLayers(float x, float y, float width, float height,
                                             int32_t collideMask, int32_t writeMask,
                                             const TRef<TObject>& id);
int32_t TestImagesOverlap(const TRef<TImage>& image1, float x1, float y1, int32_t frame1,
                          const TRef<TImage>& image2, float x2, float y2, int32_t frame2);
int32_t TestImagesOverlapTransformed(const TRef<TImage>& image1, float x1, float y1, int32_t frame1,
                                     float rotation1, float scaleX1, float scaleY1,
                                     const TRef<TImage>& image2, float x2, float y2, int32_t frame2,
                                     float rotation2, float scaleX2, float scaleY2);

// Positions of other types, or int32_t mixed with float: whole numbers only go to the int32_t
// forms, anything with a float or double to the float forms. Without these, a call mixing an
// int and a float, or passing doubles, would match both forms equally.
template <typename... T>
concept TMixedPositions = (std::is_arithmetic_v<T> && ...) &&
                          !(std::is_same_v<T, int32_t> && ...) &&
                          !(std::is_same_v<T, float> && ...);
template <typename... T>
constexpr bool kAnyFloatPosition = (std::is_floating_point_v<T> || ...);

template <typename X, typename Y>
requires TMixedPositions<X, Y> std::vector<TRef<TObject>> OverlapImageLayers(
    const TRef<TImage>& image, X x, Y y, int32_t frame, int32_t collideMask, int32_t writeMask,
    const TRef<TObject>& id) {
  if constexpr (kAnyFloatPosition<X, Y>) {
    return OverlapImageLayers(image, static_cast<float>(x), static_cast<float>(y), frame,
                              collideMask, writeMask, id);
  } else {
    return OverlapImageLayers(image, static_cast<int32_t>(x), static_cast<int32_t>(y), frame,
                              collideMask, writeMask, id);
  }
}

template <typename X, typename Y, typename W, typename H>
requires TMixedPositions<X, Y, W, H> std::vector<TRef<TObject>> OverlapRectLayers(
    X x, Y y, W width, H height, int32_t collideMask, int32_t writeMask, const TRef<TObject>& id) {
  if constexpr (kAnyFloatPosition<X, Y, W, H>) {
    return OverlapRectLayers(static_cast<float>(x), static_cast<float>(y),
                             static_cast<float>(width), static_cast<float>(height), collideMask,
                             writeMask, id);
  } else {
    return OverlapRectLayers(static_cast<int32_t>(x), static_cast<int32_t>(y),
                             static_cast<int32_t>(width), static_cast<int32_t>(height), collideMask,
                             writeMask, id);
  }
}

template <typename X1, typename Y1, typename X2, typename Y2>
requires TMixedPositions<X1, Y1, X2, Y2> int32_t TestImagesOverlap(const TRef<TImage>& image1,
                                                                   X1 x1, Y1 y1, int32_t frame1,
                                                                   const TRef<TImage>& image2,
                                                                   X2 x2, Y2 y2, int32_t frame2) {
  if constexpr (kAnyFloatPosition<X1, Y1, X2, Y2>) {
    return TestImagesOverlap(image1, static_cast<float>(x1), static_cast<float>(y1), frame1, image2,
                             static_cast<float>(x2), static_cast<float>(y2), frame2);
  } else {
    return TestImagesOverlap(image1, static_cast<int32_t>(x1), static_cast<int32_t>(y1), frame1,
                             image2, static_cast<int32_t>(x2), static_cast<int32_t>(y2), frame2);
  }
}

template <typename X1, typename Y1, typename X2, typename Y2>
requires TMixedPositions<X1, Y1, X2, Y2> int32_t TestImagesOverlapTransformed(
    const TRef<TImage>& image1, X1 x1, Y1 y1, int32_t frame1, float rotation1, float scaleX1,
    float scaleY1, const TRef<TImage>& image2, X2 x2, Y2 y2, int32_t frame2, float rotation2,
    float scaleX2, float scaleY2) {
  if constexpr (kAnyFloatPosition<X1, Y1, X2, Y2>) {
    return TestImagesOverlapTransformed(image1, static_cast<float>(x1), static_cast<float>(y1),
                                        frame1, rotation1, scaleX1, scaleY1, image2,
                                        static_cast<float>(x2), static_cast<float>(y2), frame2,
                                        rotation2, scaleX2, scaleY2);
  } else {
    return TestImagesOverlapTransformed(image1, static_cast<int32_t>(x1), static_cast<int32_t>(y1),
                                        frame1, rotation1, scaleX1, scaleY1, image2,
                                        static_cast<int32_t>(x2), static_cast<int32_t>(y2), frame2,
                                        rotation2, scaleX2, scaleY2);
  }
}

// The whole-number pixel a drawing position lands on, as the top says: x rounds a fraction of
// .5 down, y rounds it up. Out of int32_t's range it saturates; NaN gives 0.
int32_t DrawnPixelX(float x);
int32_t DrawnPixelY(float y);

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
