#include "render2d/image_drawing.h"

#include <cmath>

#include "core/null_argument.h"
#include "graphics/current_graphics.h"
#include "pixmap/pixmap_mask.h"
#include "render2d/image_functions.h"
#include "render2d/vell2d_graphics.h"

namespace {

// The first tile position at or before the viewport start (at most size - 1 before it) that
// is a whole number of tiles away from the drawing position.
int32_t FirstTile(int32_t viewStart, int32_t size, float position) {
  const int32_t start = viewStart - size + 1;
  // The second % folds a negative k into 0 to size - 1, so size must be positive. With viewStart 0
  // and size 32, start is -31: position 100 gives k 131, remainder 3 and tile -28; position -40
  // gives k -9, remainder 23 and tile -8.
  const auto k = static_cast<int32_t>(std::floor(position) - static_cast<float>(start));
  const int32_t remainder = ((k % size) + size) % size;
  return start + remainder;
}

void DrawSized(const char* call, const TRef<TImage>& image, float x, float y, float width,
               float height, int32_t frame) {
  TImage& i = NeedObject(image, call, "image");
  const TVell2DGraphics& g = DrawGraphicsFor(call);
  TRef<TImageFrame> f = i.ResolveFrame(frame);
  if (f == nullptr) return;
  // The handle stays in unscaled pixels even when the frame is stretched: handle 32 with width 128
  // spans -32 to 96.
  f->RenderFrame(-i.HandleX, -i.HandleY, -i.HandleX + width, -i.HandleY + height, x + g.OriginX,
                 y + g.OriginY);
}

}  // namespace

void DrawImageFrame(const TRef<TImage>& image, float x, float y, int32_t frame) {
  // Checked here as well, because Width and Height are read before DrawSized makes its own check.
  const TImage& i = NeedObject(image, "DrawImageFrame", "image");
  DrawSized("DrawImageFrame", image, x, y, static_cast<float>(i.Width),
            static_cast<float>(i.Height), frame);
}

void DrawImageFrameSized(const TRef<TImage>& image, float x, float y, float width, float height,
                         int32_t frame) {
  DrawSized("DrawImageFrameSized", image, x, y, width, height, frame);
}

void DrawImageTiled(const TRef<TImage>& image, float x, float y, int32_t frame) {
  TImage& i = NeedObject(image, "DrawImageTiled", "image");
  const TVell2DGraphics& g = DrawGraphicsFor("DrawImageTiled");
  TRef<TImageFrame> f = i.ResolveFrame(frame);
  if (f == nullptr) return;
  const int32_t w = i.Width;
  const int32_t h = i.Height;
  // A frame without area would never advance across the viewport.
  if (w <= 0 || h <= 0) return;
  // From here the driver holds the identity, so no return may come between this line and
  // UpdateDrawMatrix.
  DrawDriverFor("DrawImageTiled").ApplyTransform(1.0f, 0.0f, 0.0f, 1.0f);
  const float px = x + g.OriginX - i.HandleX;
  const float py = y + g.OriginY - i.HandleY;
  // FirstTile works in whole pixels; the fraction is added again at each draw, so 10.25 keeps its
  // 0.25.
  const float fx = px - std::floor(px);
  const float fy = py - std::floor(py);
  const int32_t firstX = FirstTile(g.ViewportX, w, px);
  const int32_t firstY = FirstTile(g.ViewportY, h, py);
  for (int32_t ty = firstY; ty < g.ViewportY + g.ViewportHeight; ty += h) {
    for (int32_t tx = firstX; tx < g.ViewportX + g.ViewportWidth; tx += w) {
      f->RenderFrame(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h),
                     static_cast<float>(tx) + fx, static_cast<float>(ty) + fy);
    }
  }
  UpdateDrawMatrix();
}

void CaptureImage(const TRef<TImage>& image, int32_t x, int32_t y, int32_t frame) {
  TImage& i = NeedObject(image, "CaptureImage", "image");
  TRef<TPixmap> pixmap = DrawDriverFor("CaptureImage").ReadPixmap(x, y, i.Width, i.Height);
  // The pixels read back have an alpha channel, and AssignPixmap masks only pixmaps without one,
  // so the mask colour is applied here.
  if ((i.Flags & IMAGE_KEYED) != 0) {
    int32_t red = 0, green = 0, blue = 0;
    GetImageMaskColor(red, green, blue);
    pixmap = MaskPixmapColour(pixmap, red, green, blue);
  }
  i.AssignPixmap(frame, pixmap);
}

void PutPixmap(const TRef<TPixmap>& pixmap, int32_t x, int32_t y) {
  NeedObject(pixmap, "PutPixmap", "pixmap");
  DrawDriverFor("PutPixmap").RenderPixmap(pixmap, x, y);
}

TRef<TPixmap> CapturePixmap(int32_t x, int32_t y, int32_t width, int32_t height) {
  return DrawDriverFor("CapturePixmap").ReadPixmap(x, y, width, height);
}

TRef<TPixmap> GrabScreen() {
  // The back buffer's alpha is whatever blending left there; the screen shows no transparency.
  int32_t width = CurrentGraphicsWidth(), height = CurrentGraphicsHeight();
  if (TRef<TImage> target = DrawGraphicsFor("GrabScreen").Target) {
    width = target->Width;
    height = target->Height;
  }
  TRef<TPixmap> screen = DrawDriverFor("GrabScreen").ReadPixmap(0, 0, width, height);
  return ConvertPixmapFormat(screen, PIXFMT_RGB888);
}
