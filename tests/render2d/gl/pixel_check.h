#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pixmap/pixmap.h"

// Pictures for pixel tests, in PIXFMT_RGBA8888 with colours written as 0xRRGGBB (opaque).

// A w by h picture of one colour.
TRef<TPixmap> SolidPicture(int w, int h, uint32_t rgb);
// Paints the rectangle [x, x + w) by [y, y + h) of the picture.
void PaintRect(const TRef<TPixmap>& picture, int x, int y, int w, int h, uint32_t rgb);
// The pixel as 0xRRGGBB.
uint32_t PixelRgb(const TRef<TPixmap>& picture, int x, int y);

// Compares the colour channels of two pictures. On a difference, writes both as
// "<name>-actual.ppm" and "<name>-expected.ppm" into the working folder (the build folder) and
// describes the first differing pixels.
::testing::AssertionResult SamePicture(const std::string& name, const TRef<TPixmap>& actual,
                                       const TRef<TPixmap>& expected);
