/*
 * Keeps the drawing state in the current graphics and passes on to the driver what it has to know.
 * Getters read the context and not the driver, so they give back the last value stored, even one
 * out of range. Origin and handle stay in the context, where the drawing calls pick them up at
 * each draw. Rotation and scale take effect through UpdateDrawMatrix.
 */
#include "render2d/draw_state.h"

#include "render2d/vell2d_graphics.h"

namespace {

// The current context and driver; with none current, the error names the call.
TVell2DGraphics& G(const char* call) {
  return DrawGraphicsFor(call);
}
TVell2DDriver& D(const char* call) {
  return DrawDriverFor(call);
}

}  // namespace

void SetDrawColor(int32_t red, int32_t green, int32_t blue) {
  TVell2DGraphics& g = G("SetDrawColor");
  g.ColorRed = red;
  g.ColorGreen = green;
  g.ColorBlue = blue;
  D("SetDrawColor").ApplyColor(red, green, blue);
}

void GetDrawColor(int32_t& red, int32_t& green, int32_t& blue) {
  const TVell2DGraphics& g = G("GetDrawColor");
  red = g.ColorRed;
  green = g.ColorGreen;
  blue = g.ColorBlue;
}

void SetDrawBlend(int32_t mode) {
  // The context is looked up first, so with none current the error comes before anything is stored
  // or sent.
  G("SetDrawBlend").BlendMode = mode;
  D("SetDrawBlend").ApplyBlend(mode);
}

int32_t GetDrawBlend() {
  return G("GetDrawBlend").BlendMode;
}

void SetDrawAlpha(float alpha) {
  G("SetDrawAlpha").Alpha = alpha;
  D("SetDrawAlpha").ApplyAlpha(alpha);
}

float GetDrawAlpha() {
  return G("GetDrawAlpha").Alpha;
}

void SetDrawLineWidth(float width) {
  G("SetDrawLineWidth").LineWidth = width;
  D("SetDrawLineWidth").ApplyLineWidth(width);
}

float GetDrawLineWidth() {
  return G("GetDrawLineWidth").LineWidth;
}

void SetClearColor(int32_t red, int32_t green, int32_t blue) {
  TVell2DGraphics& g = G("SetClearColor");
  g.ClearRed = red;
  g.ClearGreen = green;
  g.ClearBlue = blue;
  D("SetClearColor").ApplyClearColor(red, green, blue);
}

void GetClearColor(int32_t& red, int32_t& green, int32_t& blue) {
  const TVell2DGraphics& g = G("GetClearColor");
  red = g.ClearRed;
  green = g.ClearGreen;
  blue = g.ClearBlue;
}

void SetViewportRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  TVell2DGraphics& g = G("SetViewportRect");
  g.ViewportX = x;
  g.ViewportY = y;
  g.ViewportWidth = width;
  g.ViewportHeight = height;
  D("SetViewportRect").ApplyViewport(x, y, width, height);
}

void GetViewportRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  const TVell2DGraphics& g = G("GetViewportRect");
  x = g.ViewportX;
  y = g.ViewportY;
  width = g.ViewportWidth;
  height = g.ViewportHeight;
}

void SetDrawOrigin(float x, float y) {
  TVell2DGraphics& g = G("SetDrawOrigin");
  g.OriginX = x;
  g.OriginY = y;
}

void GetDrawOrigin(float& x, float& y) {
  const TVell2DGraphics& g = G("GetDrawOrigin");
  x = g.OriginX;
  y = g.OriginY;
}

void SetDrawHandle(float x, float y) {
  TVell2DGraphics& g = G("SetDrawHandle");
  // Stored negated, as the offset from the handle to the shape's top-left corner: handle (8, 4) is
  // kept as (-8, -4), and a rectangle then starts at local (-8, -4). GetDrawHandle negates it
  // again.
  g.HandleOffsetX = -x;
  g.HandleOffsetY = -y;
}

void GetDrawHandle(float& x, float& y) {
  const TVell2DGraphics& g = G("GetDrawHandle");
  x = -g.HandleOffsetX;
  y = -g.HandleOffsetY;
}

void SetDrawRotation(float degrees) {
  G("SetDrawRotation").Rotation = degrees;
  // Drawing uses the matrix and not Rotation itself, so without this call the new angle would show
  // in GetDrawRotation but not on screen. It also keeps the collision matrix equal to the drawing
  // one.
  UpdateDrawMatrix();
}

float GetDrawRotation() {
  return G("GetDrawRotation").Rotation;
}

void SetDrawScale(float sx, float sy) {
  TVell2DGraphics& g = G("SetDrawScale");
  g.ScaleX = sx;
  g.ScaleY = sy;
  UpdateDrawMatrix();
}

void GetDrawScale(float& sx, float& sy) {
  const TVell2DGraphics& g = G("GetDrawScale");
  sx = g.ScaleX;
  sy = g.ScaleY;
}

void SetDrawRotationScale(float degrees, float sx, float sy) {
  // Stores all three values before the one rebuild, so no matrix is made from the new rotation
  // with the old scale.
  TVell2DGraphics& g = G("SetDrawRotationScale");
  g.Rotation = degrees;
  g.ScaleX = sx;
  g.ScaleY = sy;
  UpdateDrawMatrix();
}
