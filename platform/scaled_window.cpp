/*
 * Places a picture centred in a larger or smaller area with its aspect ratio kept, and maps points
 * between the two. It also remembers, by window handle, the picture size of each window shown
 * scaled; a window without an entry is shown as it is. The mappings change x and y in place and
 * leave them alone when a size they divide by is not positive.
 */
#include "platform/scaled_window.h"

#include <map>
#include <utility>

namespace {

std::map<TWindowHandle, std::pair<int32_t, int32_t>>& PictureSizes() {
  static std::map<TWindowHandle, std::pair<int32_t, int32_t>> sizes;
  return sizes;
}

// Rounds towards minus infinity, also for points left of or above the picture.
int64_t FloorDivide(int64_t value, int64_t divisor) {
  // C++ division cuts towards zero: -1 / 2 gives 0 with a remainder, so 1 is taken off to give -1.
  int64_t q = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? q - 1 : q;
}

}  // namespace

TPictureFit FitPicture(int32_t pictureWidth, int32_t pictureHeight, int32_t areaWidth,
                       int32_t areaHeight) {
  TPictureFit fit;
  if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return fit;
  const int64_t pw = pictureWidth, ph = pictureHeight, aw = areaWidth, ah = areaHeight;
  // Compares the aspect ratios by cross-multiplying, without fractions. For 640x480 in 1920x1080,
  // 921600 is above 691200, so the height fills the area and the width becomes 1440, with X at
  // 240.
  if (aw * ph <= ah * pw) {
    fit.Width = areaWidth;
    fit.Height = static_cast<int32_t>((ph * aw * 2 + pw) / (pw * 2));
  } else {
    fit.Height = areaHeight;
    fit.Width = static_cast<int32_t>((pw * ah * 2 + ph) / (ph * 2));
  }
  fit.X = (areaWidth - fit.Width) / 2;
  fit.Y = (areaHeight - fit.Height) / 2;
  return fit;
}

bool ScaledPictureSize(TWindowHandle window, int32_t& width, int32_t& height) {
  auto& sizes = PictureSizes();
  auto it = sizes.find(window);
  if (it == sizes.end()) return false;
  width = it->second.first;
  height = it->second.second;
  return true;
}

void SetScaledPictureSize(TWindowHandle window, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) {
    PictureSizes().erase(window);
  } else {
    PictureSizes()[window] = {width, height};
  }
}

void AreaToPicture(const TPictureFit& fit, int32_t pictureWidth, int32_t pictureHeight, int32_t& x,
                   int32_t& y) {
  if (fit.Width <= 0 || fit.Height <= 0) return;
  x = static_cast<int32_t>(FloorDivide(int64_t{x - fit.X} * pictureWidth, fit.Width));
  y = static_cast<int32_t>(FloorDivide(int64_t{y - fit.Y} * pictureHeight, fit.Height));
}

void PictureToArea(const TPictureFit& fit, int32_t pictureWidth, int32_t pictureHeight, int32_t& x,
                   int32_t& y) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return;
  // Doubling and adding 1 takes the pixel's centre: with 640 shown as 1440, x = 0 gives 1440 /
  // 1280 = 1.
  x = fit.X + static_cast<int32_t>(
                  FloorDivide((int64_t{x} * 2 + 1) * fit.Width, int64_t{pictureWidth} * 2));
  y = fit.Y + static_cast<int32_t>(
                  FloorDivide((int64_t{y} * 2 + 1) * fit.Height, int64_t{pictureHeight} * 2));
}
