/*
 * Checks that MaskPixmapColour turns one colour into transparency and returns RGBA8888. Pixels of
 * the key colour get alpha 0 and the average colour of their non-key neighbours, or zero if they
 * have none; the others keep their colour and become opaque. Small pictures worked out by hand
 * cover each case.
 */
#include "pixmap/pixmap_mask.h"

#include <gtest/gtest.h>

#include "tests/pixmap/pixmap_compare.h"

namespace {

TEST(MaskPixmapColour, AllKeyPixelsBecomeTransparentBlack) {
  auto source = AllocPixmap(3, 2, PIXFMT_RGB888, 4);
  // FillPixels takes alpha, red, green, blue from the top byte down, so this is the key (255, 0,
  // 255).
  source->FillPixels(0xFFFF00FF);
  auto masked = MaskPixmapColour(source, 255, 0, 255);
  auto expected = AllocPixmap(3, 2, PIXFMT_RGBA8888, 4);
  expected->FillPixels(0);
  EXPECT_TRUE(SamePixels(masked, expected, "mask-all-key"));
}

TEST(MaskPixmapColour, KeyPixelsTakeTheAverageOfTheirNonKeyNeighbours) {
  // Key is (1, 2, 3); alpha is never compared and never kept.
  auto source = PixmapFromRGBA(3, 3, PIXFMT_RGBA8888,
                               {1, 2, 3, 255, 1,   2,   3,  0,   1,   2,   3,  255,    //
                                1, 2, 3, 9,   200, 100, 50, 7,   1,   2,   3,  255,    //
                                1, 2, 3, 255, 1,   2,   3,  255, 101, 201, 10, 255});  //
  auto masked = MaskPixmapColour(source, 1, 2, 3);
  EXPECT_EQ(masked->format, PIXFMT_RGBA8888);
  // Diagonal neighbours count: the top left corner touches only the centre and takes its colour.
  // Pixel (2, 1) touches both the centre and (2, 2), so red is (200 + 101) / 2 = 150 with the
  // fraction dropped.
  auto expected = PixmapFromRGBA(3, 3, PIXFMT_RGBA8888,
                                 {200, 100, 50, 0, 200, 100, 50, 0,   200, 100, 50, 0,      //
                                  200, 100, 50, 0, 200, 100, 50, 255, 150, 150, 30, 0,      //
                                  200, 100, 50, 0, 150, 150, 30, 0,   101, 201, 10, 255});  //
  EXPECT_TRUE(SamePixels(masked, expected, "mask-neighbours"));
}

TEST(MaskPixmapColour, KeyPixelWithoutNonKeyNeighboursIsZeroAndOthersAreOpaque) {
  auto source =
      PixmapFromRGBA(4, 1, PIXFMT_RGBA8888, {9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  auto masked = MaskPixmapColour(source, 0, 0, 0);
  // The third pixel stays zero although the second has been filled with 9, so averages are taken
  // from the source and not from pixels already filled.
  auto expected =
      PixmapFromRGBA(4, 1, PIXFMT_RGBA8888, {9, 9, 9, 255, 9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(SamePixels(masked, expected, "mask-isolated"));
}

}  // namespace
