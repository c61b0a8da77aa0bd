#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render2d/gl_framebuffer.h"
#include "render2d/vell2d_driver.h"
#include "render2d/vell2d_graphics.h"

// The 2D driver on OpenGL 1.1, over the OpenGL graphics driver: contexts are OpenGL contexts
// wrapped with their drawing state, primitives are drawn in immediate mode, and frames are
// power-of-two textures in the shared context. One instance for the process.
class TGLVell2DDriver : public TVell2DDriver {
 public:
  TString ToString() const override;

  std::vector<TRef<TGraphicsMode>> ListModes() override;
  TRef<TGraphics> AttachToWindow(TWindowHandle window, int32_t flags) override;
  TRef<TGraphics> CreateContext(int32_t width, int32_t height, int32_t depth, int32_t hertz,
                                int32_t flags) override;
  // Takes a TVell2DGraphics or null.
  void MakeCurrent(const TRef<TGraphics>& graphics) override;
  void PresentFrame(int32_t sync) override;
  void FinishFrame() override;

  TRef<TImageFrame> MakeImageFrame(const TRef<TPixmap>& pixmap, int32_t flags) override;
  void ApplyBlend(int32_t mode) override;
  void ApplyAlpha(float alpha) override;
  void ApplyColor(int32_t red, int32_t green, int32_t blue) override;
  void ApplyClearColor(int32_t red, int32_t green, int32_t blue) override;
  void ApplyViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void ApplyTransform(float xx, float xy, float yx, float yy) override;
  void ApplyLineWidth(float width) override;
  void ClearViewport() override;
  void RenderPoint(float x, float y) override;
  void RenderLine(float x0, float y0, float x1, float y1, float tx, float ty) override;
  void RenderRect(float x0, float y0, float x1, float y1, float tx, float ty) override;
  void RenderOval(float x0, float y0, float x1, float y1, float tx, float ty) override;
  void RenderPolygon(std::span<const float> xy, float hx, float hy, float tx, float ty) override;
  void RenderPixmap(const TRef<TPixmap>& pixmap, int32_t x, int32_t y) override;
  TRef<TPixmap> ReadPixmap(int32_t x, int32_t y, int32_t width, int32_t height) override;
  int32_t MaxTargetSize() override;
  TRef<TImageFrame> MakeTargetFrame(const TRef<TPixmap>& pixmap, int32_t flags) override;
  bool ApplyTarget(const TRef<TImageFrame>& frame, int32_t width, int32_t height) override;
  TRef<TPixmap> ReadTargetFrame(const TRef<TImageFrame>& frame, int32_t width,
                                int32_t height) override;

  // Clears the caches and sets a pixel projection (y downwards) over the context's size.
  void ResetContextState(const TRef<TVell2DGraphics>& graphics);

 private:
  // A pixel projection (y downwards) and viewport over width by height; into a target flipped
  // in y, so that its texture's row 0 is its top row, as a loaded image's.
  void SetProjection(int32_t width, int32_t height);
  // The height of what is drawn into: the target's, else the context's.
  int32_t TargetHeight() const;
  int32_t TargetWidth() const;
  // The window y that OpenGL takes for the rectangle's corner: rows run down a target from 0,
  // up the screen from its bottom.
  int32_t WindowY(int32_t y, int32_t height) const;

  TGLTargetBinding target_;
  int32_t targetWidth_ = 0;  // 0 while drawing to the screen
  int32_t targetHeight_ = 0;
};

// The driver instance, made on first use and kept for the life of the process.
TRef<TGLVell2DDriver> GLVell2DDriver();
