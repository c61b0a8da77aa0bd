/*
 * Checks the bilinear arithmetic of ScalePixmap on pictures small enough to work out by hand. A
 * target pixel samples the source at its own centre, (x + 0.5) * source / target - 0.5, clamped to
 * the edge pixels, and the blended value is cut to a whole number. Expected values depend on that
 * cut, so a scaler that rounds to nearest would fail.
 */
#include "pixmap/pixmap_scale.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/pixmap/pixmap_compare.h"

namespace {

// The same seed gives the same pixels in every run. Formats without alpha drop that part of the
// random value.
TRef<TPixmap> RandomPixmap(int width, int height, int format, unsigned seed) {
  auto p = AllocPixmap(width, height, format, 4);
  std::mt19937 rng(seed);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) p->SetPixel(x, y, static_cast<uint32_t>(rng()));
  }
  return p;
}

TEST(ScalePixmap, TwoPixelsToFourSampleAtCentresClampedAndTruncated) {
  auto source = PixmapFromRGBA(2, 1, PIXFMT_RGBA8888, {0, 0, 0, 255, 255, 0, 0, 255});
  // The four centres fall at -0.25, 0.25, 0.75 and 1.25. The outer two clamp to the end pixels,
  // and the inner two give 63.75 and 191.25, cut to 63 and 191.
  auto expected = PixmapFromRGBA(4, 1, PIXFMT_RGBA8888,
                                 {0, 0, 0, 255, 63, 0, 0, 255,  //
                                  191, 0, 0, 255, 255, 0, 0, 255});
  EXPECT_TRUE(SamePixels(ScalePixmap(source, 4, 1), expected, "scale-2x1-to-4x1"));

  auto tall = PixmapFromRGBA(1, 2, PIXFMT_RGBA8888, {0, 0, 0, 0, 0, 255, 0, 255});
  auto expectedTall = PixmapFromRGBA(1, 4, PIXFMT_RGBA8888,
                                     {0, 0, 0, 0, 0, 63, 0, 63,  //
                                      0, 191, 0, 191, 0, 255, 0, 255});
  EXPECT_TRUE(SamePixels(ScalePixmap(tall, 1, 4), expectedTall, "scale-1x2-to-1x4"));
}

TEST(ScalePixmap, HalvingAveragesPairsWithTheFractionDropped) {
  auto source = PixmapFromRGBA(4, 1, PIXFMT_RGBA8888,
                               {10, 0, 0, 255, 21, 0, 0, 255, 100, 0, 0, 0, 201, 0, 0, 255});
  // The centres fall at 0.5 and 2.5, half way between two pixels: (10 + 21) / 2 = 15.5 becomes 15,
  // and alpha 255 / 2 becomes 127. Colour is not weighted by alpha, as the fully transparent 100
  // still counts for half of the 150.
  auto expected = PixmapFromRGBA(2, 1, PIXFMT_RGBA8888, {15, 0, 0, 255, 150, 0, 0, 127});
  EXPECT_TRUE(SamePixels(ScalePixmap(source, 2, 1), expected, "scale-halve"));
}

TEST(ScalePixmap, SameSizeGivesIdenticalPixelsInTheSourceFormat) {
  for (int format : {PIXFMT_RGBA8888, PIXFMT_RGB888, PIXFMT_BGRA8888}) {
    // At a ratio of 1 each centre falls exactly on a source pixel, so any difference from these
    // random values is an error.
    auto source = RandomPixmap(7, 5, format, 11u + format);
    auto scaled = ScalePixmap(source, 7, 5);
    EXPECT_EQ(scaled->format, format);
    EXPECT_TRUE(SamePixels(scaled, source, "scale-same-size"));
  }
}

TEST(ScalePixmap, OnePixelToThreeByThreeRepeatsIt) {
  auto source = PixmapFromRGBA(1, 1, PIXFMT_RGBA8888, {12, 34, 56, 78});
  auto scaled = ScalePixmap(source, 3, 3);
  auto expected = AllocPixmap(3, 3, PIXFMT_RGBA8888, 4);
  // Centres at -1/3, 0 and 1/3 all have only one pixel to blend, so nothing may be lost, alpha
  // included.
  expected->FillPixels(source->GetPixel(0, 0));
  EXPECT_TRUE(SamePixels(scaled, expected, "scale-1x1-to-3x3"));
}

// A quarter-pixel offset in both directions blends all four neighbours, each lerp rounded to
// single precision and the result truncated.
TEST(ScalePixmap, TwoByTwoToFourByFourBlendsInBothDirections) {
  auto source = PixmapFromRGBA(2, 2, PIXFMT_RGBA8888,
                               {0, 0, 0, 0, 100, 0, 0, 0,  //
                                200, 0, 0, 0, 255, 0, 0, 0});
  auto scaled = ScalePixmap(source, 4, 4);
  // Inner pixel (1, 1) samples (0.25, 0.25): top 25, bottom 213.75, value 72.1875.
  EXPECT_EQ(scaled->PixelAddress(1, 1)[0], 72);
  // (2, 2) samples (0.75, 0.75): top 75, bottom 241.25, value 199.6875.
  EXPECT_EQ(scaled->PixelAddress(2, 2)[0], 199);
  // Corners are the corner pixels themselves.
  EXPECT_EQ(scaled->PixelAddress(0, 0)[0], 0);
  // Corner samples lie a quarter pixel outside the source, so both coordinates clamp: (3, 0) goes
  // from (1.25, -0.25) to (1, 0), which holds 100.
  EXPECT_EQ(scaled->PixelAddress(3, 3)[0], 255);
  EXPECT_EQ(scaled->PixelAddress(3, 0)[0], 100);
  EXPECT_EQ(scaled->PixelAddress(0, 3)[0], 200);
}

}  // namespace
