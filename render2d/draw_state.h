#pragma once

#include <cstdint>

// Blend modes for SetDrawBlend. Any other value draws as BLEND_OPAQUE.
enum : int32_t {
  BLEND_CUTOUT = 1,       // no blending; pixels with alpha below 0.5 are discarded
  BLEND_OPAQUE = 2,       // no blending, no alpha test
  BLEND_TRANSLUCENT = 3,  // source by its alpha over destination by one minus that alpha
  BLEND_ADDITIVE = 4,     // source by its alpha added to the destination
  BLEND_MULTIPLY = 5,     // destination multiplied by the source colour
};

// Drawing state of the current 2D graphics. Each setter stores its values in the current
// context and passes them to the current 2D driver; nothing is validated or clamped here. All
// of them need a current context: without one they raise a runtime error.

void SetDrawColor(int32_t red, int32_t green, int32_t blue);
void GetDrawColor(int32_t& red, int32_t& green, int32_t& blue);
void SetDrawBlend(int32_t mode);
int32_t GetDrawBlend();
void SetDrawAlpha(float alpha);
float GetDrawAlpha();
void SetDrawLineWidth(float width);
float GetDrawLineWidth();
void SetClearColor(int32_t red, int32_t green, int32_t blue);
void GetClearColor(int32_t& red, int32_t& green, int32_t& blue);
// Pixels, y downwards.
void SetViewportRect(int32_t x, int32_t y, int32_t width, int32_t height);
void GetViewportRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
// Added to every drawing position; stays with the context, the driver is not told.
void SetDrawOrigin(float x, float y);
void GetDrawOrigin(float& x, float& y);
// The local point that lands on the drawing position; scaled and rotated with the shape.
void SetDrawHandle(float x, float y);
void GetDrawHandle(float& x, float& y);
// Degrees, clockwise on screen.
void SetDrawRotation(float degrees);
float GetDrawRotation();
void SetDrawScale(float sx, float sy);
void GetDrawScale(float& sx, float& sy);
void SetDrawRotationScale(float degrees, float sx, float sy);
