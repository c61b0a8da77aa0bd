/*
 * Puts process-wide defaults in front of image creation and offers plain functions for an image's
 * handle and pixels. Each creating call replaces flags of -1 with the default, passes the current
 * mask colour, and centres the handle when that is switched on. Changing a default leaves the
 * fields of existing images alone, though CaptureImage reads the mask colour anew on each call.
 */
#include "render2d/image_functions.h"

#include "core/null_argument.h"
#include "render2d/vell2d_driver.h"

namespace {

struct TImageDefaults {
  int32_t flags = IMAGE_KEYED | IMAGE_SMOOTH;
  int32_t maskRed = 0;
  int32_t maskGreen = 0;
  int32_t maskBlue = 0;
  int32_t autoCentre = 0;
};

// A local static is built on first use, so static initialisers elsewhere may call these functions
// too.
TImageDefaults& Defaults() {
  static TImageDefaults defaults;
  return defaults;
}

int32_t ResolveFlags(int32_t flags) {
  // 0 is a real value, no flags at all, and is not replaced.
  return flags == -1 ? Defaults().flags : flags;
}

TRef<TImage> AutoCentred(TRef<TImage> image) {
  // The null test is needed because CentreImageHandle requires an image, while a failed load must
  // still return null.
  if (image != nullptr && Defaults().autoCentre != 0) CentreImageHandle(image);
  return image;
}

}  // namespace

TRef<TImage> LoadImageFile(const TRef<TObject>& source, int32_t flags) {
  const TImageDefaults& d = Defaults();
  return AutoCentred(
      TImage::FromSource(source, ResolveFlags(flags), d.maskRed, d.maskGreen, d.maskBlue));
}

TRef<TImage> LoadImageFile(const TString& source, int32_t flags) {
  return LoadImageFile(BoxString(source), flags);
}

TRef<TImage> LoadImageStrip(const TRef<TObject>& source, int32_t cellWidth, int32_t cellHeight,
                            int32_t first, int32_t count, int32_t flags) {
  const TImageDefaults& d = Defaults();
  return AutoCentred(TImage::FromStrip(source, cellWidth, cellHeight, first, count,
                                       ResolveFlags(flags), d.maskRed, d.maskGreen, d.maskBlue));
}

TRef<TImage> LoadImageStrip(const TString& source, int32_t cellWidth, int32_t cellHeight,
                            int32_t first, int32_t count, int32_t flags) {
  return LoadImageStrip(BoxString(source), cellWidth, cellHeight, first, count, flags);
}

TRef<TImage> NewImage(int32_t width, int32_t height, int32_t frameCount, int32_t flags) {
  const TImageDefaults& d = Defaults();
  // The -1 is resolved before IMAGE_BLANK is added: the starting default 3 becomes 11, whereas -1
  // | 8 would stay -1, with every bit set.
  return AutoCentred(TImage::CreateSized(width, height, frameCount,
                                         ResolveFlags(flags) | IMAGE_BLANK, d.maskRed, d.maskGreen,
                                         d.maskBlue));
}

void PlaceImageHandle(const TRef<TImage>& image, float x, float y) {
  TImage& i = NeedObject(image, "PlaceImageHandle", "image");
  i.HandleX = x;
  i.HandleY = y;
}

void CentreImageHandle(const TRef<TImage>& image) {
  TImage& i = NeedObject(image, "CentreImageHandle", "image");
  // Odd sizes centre between pixels: width 5 gives 2.5.
  i.HandleX = static_cast<float>(i.Width) * 0.5f;
  i.HandleY = static_cast<float>(i.Height) * 0.5f;
}

void SetAutoCentreHandles(int32_t enable) {
  Defaults().autoCentre = enable;
}

void SetDefaultImageFlags(int32_t flags) {
  // A stored -1 would make ResolveFlags return -1 as if it were real flags.
  if (flags != -1) Defaults().flags = flags;
}

void SetImageMaskColor(int32_t red, int32_t green, int32_t blue) {
  TImageDefaults& d = Defaults();
  d.maskRed = red;
  d.maskGreen = green;
  d.maskBlue = blue;
}

void GetImageMaskColor(int32_t& red, int32_t& green, int32_t& blue) {
  const TImageDefaults& d = Defaults();
  red = d.maskRed;
  green = d.maskGreen;
  blue = d.maskBlue;
}

int32_t GetImageWidth(const TRef<TImage>& image) {
  return NeedObject(image, "GetImageWidth", "image").Width;
}

int32_t GetImageHeight(const TRef<TImage>& image) {
  return NeedObject(image, "GetImageHeight", "image").Height;
}

TRef<TPixmap> LockImagePixels(const TRef<TImage>& image, int32_t frame, int32_t read,
                              int32_t write) {
  return NeedObject(image, "LockImagePixels", "image").LockPixmap(frame, read, write);
}

void UnlockImagePixels(const TRef<TImage>& /*image*/, int32_t /*frame*/) {}
