#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "graphics/graphics_driver.h"
#include "pixmap/pixmap.h"
#include "render2d/draw_state.h"
#include "render2d/image_frame.h"
#include "render2d/image_functions.h"

class TShader;

// A graphics driver that also draws: it receives resolved drawing state and primitives in local
// coordinates. A local point (x, y) reaches the screen at (x*xx + y*xy + tx, x*yx + y*yy + ty),
// with the matrix of the last ApplyTransform. Screen coordinates are pixels of the current
// context, y downwards.
class TVell2DDriver : public TGraphicsDriver {
 public:
  // A frame drawing the pixmap (any format; not kept), usable from every context of the driver.
  virtual TRef<TImageFrame> MakeImageFrame(const TRef<TPixmap>& pixmap, int32_t flags) = 0;
  virtual void ApplyBlend(int32_t mode) = 0;
  // Alpha arrives unclamped; the driver clamps it to 0..1.
  virtual void ApplyAlpha(float alpha) = 0;
  // Components arrive unclamped; the driver clamps them to 0..255.
  virtual void ApplyColor(int32_t red, int32_t green, int32_t blue) = 0;
  virtual void ApplyClearColor(int32_t red, int32_t green, int32_t blue) = 0;
  // Restricts drawing and clearing to the rectangle (y downwards).
  virtual void ApplyViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual void ApplyTransform(float xx, float xy, float yx, float yy) = 0;
  virtual void ApplyLineWidth(float width) = 0;
  virtual void ClearViewport() = 0;
  // One pixel, untransformed.
  virtual void RenderPoint(float x, float y) = 0;
  virtual void RenderLine(float x0, float y0, float x1, float y1, float tx, float ty) = 0;
  virtual void RenderRect(float x0, float y0, float x1, float y1, float tx, float ty) = 0;
  // A filled ellipse inscribed in the rectangle.
  virtual void RenderOval(float x0, float y0, float x1, float y1, float tx, float ty) = 0;
  // Through the local points (xy[2i] + hx, xy[2i+1] + hy); fewer than three points or an odd
  // count draws nothing.
  virtual void RenderPolygon(std::span<const float> xy, float hx, float hy, float tx, float ty) = 0;
  // Copies the pixels unblended with their top-left at (x, y), untransformed.
  virtual void RenderPixmap(const TRef<TPixmap>& pixmap, int32_t x, int32_t y) = 0;
  // The context's pixels of the rectangle in PIXFMT_RGBA8888, row 0 the top row.
  virtual TRef<TPixmap> ReadPixmap(int32_t x, int32_t y, int32_t width, int32_t height) = 0;

  // Render images (render_image.h); a driver that cannot draw into images keeps these.
  // The largest side a render image may have; 0 when the driver cannot draw into images.
  virtual int32_t MaxTargetSize() { return 0; }
  // A frame that can be drawn into, starting with the pixmap's pixels (PIXFMT_RGBA8888); null
  // when the driver cannot make one.
  virtual TRef<TImageFrame> MakeTargetFrame(const TRef<TPixmap>& /*pixmap*/, int32_t /*flags*/) {
    return nullptr;
  }
  // Sends drawing, clearing and reading into the frame (one that MakeTargetFrame made, width by
  // height, (0, 0) its top-left), with the viewport and projection of its size; null sends them
  // to the screen again. False when the frame cannot be drawn into; drawing then goes to the
  // screen.
  virtual bool ApplyTarget(const TRef<TImageFrame>& frame, int32_t /*width*/, int32_t /*height*/) {
    return frame == nullptr;
  }
  // The pixels of a frame MakeTargetFrame made, row 0 the top row, PIXFMT_RGBA8888; null when
  // they cannot be read.
  virtual TRef<TPixmap> ReadTargetFrame(const TRef<TImageFrame>& /*frame*/, int32_t /*width*/,
                                        int32_t /*height*/) {
    return nullptr;
  }

  // Custom shaders (shader.h); a driver without them keeps these.
  virtual bool HasShaders() const { return false; }
  // Builds the shader's program for the current display into its Program and ProgramSeq; false,
  // with the compiler's or linker's message, when it does not build.
  virtual bool BuildShader(TShader& /*shader*/, std::string& error) {
    error = "this 2D driver has no shaders";
    return false;
  }
  // Draws what follows through the shader with its uniforms as they are now (building it first
  // when its program belongs to an earlier display); null: through the built-in program.
  virtual void ApplyShader(const TRef<TShader>& /*shader*/) {}
  // The shader's uniform values changed: one drawing with it now draws what it batched, then
  // takes them.
  virtual void ApplyShaderUniforms(const TShader& /*shader*/) {}
};
