#include "render2d/image_drawing.h"

#include <cmath>

#include "graphics/current_graphics.h"
#include "pixmap/pixmap_mask.h"
#include "render2d/image_functions.h"
#include "render2d/vell2d_graphics.h"

namespace {

TVell2DGraphics& G() {
  return *TVell2DGraphics::CurrentDrawGraphics();
}

// The first tile position at or before the viewport start (at most size - 1 before it) that
// is a whole number of tiles away from the drawing position.
int32_t FirstTile(int32_t viewStart, int32_t size, float position) {
  const int32_t start = viewStart - size + 1;
  const auto k = static_cast<int32_t>(std::floor(position) - static_cast<float>(start));
  const int32_t remainder = ((k % size) + size) % size;
  return start + remainder;
}

}  // namespace

void DrawImageFrame(const TRef<TImage>& image, float x, float y, int32_t frame) {
  DrawImageFrameSized(image, x, y, static_cast<float>(image->Width),
                      static_cast<float>(image->Height), frame);
}

void DrawImageFrameSized(const TRef<TImage>& image, float x, float y, float width, float height,
                         int32_t frame) {
  TRef<TImageFrame> f = image->ResolveFrame(frame);
  if (f == nullptr) return;
  const TVell2DGraphics& g = G();
  f->RenderFrame(-image->HandleX, -image->HandleY, -image->HandleX + width,
                 -image->HandleY + height, x + g.OriginX, y + g.OriginY);
}

void DrawImageTiled(const TRef<TImage>& image, float x, float y, int32_t frame) {
  TRef<TImageFrame> f = image->ResolveFrame(frame);
  if (f == nullptr) return;
  const TVell2DGraphics& g = G();
  const int32_t w = image->Width;
  const int32_t h = image->Height;
  // A frame without area would never advance across the viewport.
  if (w <= 0 || h <= 0) return;
  CurrentDrawDriver()->ApplyTransform(1.0f, 0.0f, 0.0f, 1.0f);
  const float px = x + g.OriginX - image->HandleX;
  const float py = y + g.OriginY - image->HandleY;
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
  TRef<TPixmap> pixmap = CurrentDrawDriver()->ReadPixmap(x, y, image->Width, image->Height);
  if ((image->Flags & IMAGE_KEYED) != 0) {
    int32_t red = 0, green = 0, blue = 0;
    GetImageMaskColor(red, green, blue);
    pixmap = MaskPixmapColour(pixmap, red, green, blue);
  }
  image->AssignPixmap(frame, pixmap);
}

void PutPixmap(const TRef<TPixmap>& pixmap, int32_t x, int32_t y) {
  CurrentDrawDriver()->RenderPixmap(pixmap, x, y);
}

TRef<TPixmap> CapturePixmap(int32_t x, int32_t y, int32_t width, int32_t height) {
  return CurrentDrawDriver()->ReadPixmap(x, y, width, height);
}

TRef<TPixmap> GrabScreen() {
  // The back buffer's alpha is whatever blending left there; the screen shows no transparency.
  return ConvertPixmapFormat(CapturePixmap(0, 0, CurrentGraphicsWidth(), CurrentGraphicsHeight()),
                             PIXFMT_RGB888);
}
