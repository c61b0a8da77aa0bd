#include "render2d/draw_state.h"

#include "render2d/vell2d_graphics.h"

namespace {

// The current context and driver; reaching through either when none is current raises.
TVell2DGraphics& G() {
  return *TVell2DGraphics::CurrentDrawGraphics();
}
TVell2DDriver& D() {
  return *CurrentDrawDriver();
}

}  // namespace

void SetDrawColor(int32_t red, int32_t green, int32_t blue) {
  TVell2DGraphics& g = G();
  g.ColorRed = red;
  g.ColorGreen = green;
  g.ColorBlue = blue;
  D().ApplyColor(red, green, blue);
}

void GetDrawColor(int32_t& red, int32_t& green, int32_t& blue) {
  const TVell2DGraphics& g = G();
  red = g.ColorRed;
  green = g.ColorGreen;
  blue = g.ColorBlue;
}

void SetDrawBlend(int32_t mode) {
  G().BlendMode = mode;
  D().ApplyBlend(mode);
}

int32_t GetDrawBlend() {
  return G().BlendMode;
}

void SetDrawAlpha(float alpha) {
  G().Alpha = alpha;
  D().ApplyAlpha(alpha);
}

float GetDrawAlpha() {
  return G().Alpha;
}

void SetDrawLineWidth(float width) {
  G().LineWidth = width;
  D().ApplyLineWidth(width);
}

float GetDrawLineWidth() {
  return G().LineWidth;
}

void SetClearColor(int32_t red, int32_t green, int32_t blue) {
  TVell2DGraphics& g = G();
  g.ClearRed = red;
  g.ClearGreen = green;
  g.ClearBlue = blue;
  D().ApplyClearColor(red, green, blue);
}

void GetClearColor(int32_t& red, int32_t& green, int32_t& blue) {
  const TVell2DGraphics& g = G();
  red = g.ClearRed;
  green = g.ClearGreen;
  blue = g.ClearBlue;
}

void SetViewportRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  TVell2DGraphics& g = G();
  g.ViewportX = x;
  g.ViewportY = y;
  g.ViewportWidth = width;
  g.ViewportHeight = height;
  D().ApplyViewport(x, y, width, height);
}

void GetViewportRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  const TVell2DGraphics& g = G();
  x = g.ViewportX;
  y = g.ViewportY;
  width = g.ViewportWidth;
  height = g.ViewportHeight;
}

void SetDrawOrigin(float x, float y) {
  TVell2DGraphics& g = G();
  g.OriginX = x;
  g.OriginY = y;
}

void GetDrawOrigin(float& x, float& y) {
  const TVell2DGraphics& g = G();
  x = g.OriginX;
  y = g.OriginY;
}

void SetDrawHandle(float x, float y) {
  TVell2DGraphics& g = G();
  g.HandleOffsetX = -x;
  g.HandleOffsetY = -y;
}

void GetDrawHandle(float& x, float& y) {
  const TVell2DGraphics& g = G();
  x = -g.HandleOffsetX;
  y = -g.HandleOffsetY;
}

void SetDrawRotation(float degrees) {
  G().Rotation = degrees;
  UpdateDrawMatrix();
}

float GetDrawRotation() {
  return G().Rotation;
}

void SetDrawScale(float sx, float sy) {
  TVell2DGraphics& g = G();
  g.ScaleX = sx;
  g.ScaleY = sy;
  UpdateDrawMatrix();
}

void GetDrawScale(float& sx, float& sy) {
  const TVell2DGraphics& g = G();
  sx = g.ScaleX;
  sy = g.ScaleY;
}

void SetDrawRotationScale(float degrees, float sx, float sy) {
  TVell2DGraphics& g = G();
  g.Rotation = degrees;
  g.ScaleX = sx;
  g.ScaleY = sy;
  UpdateDrawMatrix();
}
