/*
 * Checks that mirroring reverses the columns (X) or the rows (Y) of a pixmap and keeps its format.
 * The source is a window into a larger picture, whose surrounding pixels must not show up in the
 * result.
 */
#include "pixmap/pixmap_mirror.h"

#include <gtest/gtest.h>

#include "tests/pixmap/pixmap_compare.h"

namespace {

TEST(MirrorPixmap, MirrorsAWindowWithPaddedRowsInItsOwnFormat) {
  auto whole = PixmapFromRGBA(4, 3, PIXFMT_RGB888,
                              {1, 0, 0, 255, 2, 0, 0, 255, 3, 0, 0, 255, 9, 9, 9, 255,  //
                               4, 0, 0, 255, 5, 0, 0, 255, 6, 0, 0, 255, 9, 9, 9, 255,  //
                               9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 255});
  // The 9s fill the column and row outside the window. One of them in a result would mean that the
  // parent's width or height had been used.
  auto source = whole->SubWindow(0, 0, 3, 2);

  auto mirroredX = MirrorPixmapX(source);
  EXPECT_EQ(mirroredX->format, PIXFMT_RGB888);
  // Three RGB pixels take 9 bytes, rounded up to a multiple of 4.
  EXPECT_EQ(mirroredX->pitch, 12);
  EXPECT_TRUE(SamePixels(
      mirroredX,
      PixmapFromRGBA(3, 2, PIXFMT_RGBA8888, {3, 0, 0, 255, 2, 0, 0, 255, 1, 0, 0, 255,  //
                                             6, 0, 0, 255, 5, 0, 0, 255, 4, 0, 0, 255}),
      "mirror-x"));

  auto mirroredY = MirrorPixmapY(source);
  EXPECT_EQ(mirroredY->format, PIXFMT_RGB888);
  EXPECT_TRUE(SamePixels(
      mirroredY,
      PixmapFromRGBA(3, 2, PIXFMT_RGBA8888, {4, 0, 0, 255, 5, 0, 0, 255, 6, 0, 0, 255,  //
                                             1, 0, 0, 255, 2, 0, 0, 255, 3, 0, 0, 255}),
      "mirror-y"));
}

}  // namespace
