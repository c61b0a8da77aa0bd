#pragma once

#include <cstdint>

#include "platform/window.h"

// A full-screen window on a display that cannot switch to the mode asked for is as large as the
// desktop and shows its picture scaled: the program draws a picture of exactly the size it asked
// for, and the window shows it scaled to fit, with the aspect ratio kept and black bars in the
// space left over. Client coordinates of such a window are picture coordinates.

// Where a picture lies in an area, in the area's pixels.
struct TPictureFit {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};
TPictureFit FitPicture(int32_t pictureWidth, int32_t pictureHeight, int32_t areaWidth,
                       int32_t areaHeight);

// The size of a window's picture while it is shown scaled; false for a window shown as it is.
bool ScaledPictureSize(TWindowHandle window, int32_t& width, int32_t& height);
// A size of 0 shows the window as it is again.
void SetScaledPictureSize(TWindowHandle window, int32_t width, int32_t height);

// Between a point in the area's pixels and the picture pixel under it, for a picture placed by
// fit. A picture pixel maps to the area pixel under its centre, so a point taken there and back
// comes home.
void AreaToPicture(const TPictureFit& fit, int32_t pictureWidth, int32_t pictureHeight, int32_t& x,
                   int32_t& y);
void PictureToArea(const TPictureFit& fit, int32_t pictureWidth, int32_t pictureHeight, int32_t& x,
                   int32_t& y);
