#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "render2d/collision.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "render2d/image_drawing.h"
#include "render2d/image_functions.h"

namespace {

// An unkeyed, unfiltered w by h image of one colour, handle at its top-left corner.
TRef<TImage> Solid(int w, int h, uint32_t rgb) {
  return LoadImageFile(SolidPicture(w, h, rgb), 0);
}

class CollisionPixels : public EachDriverDrawing {
 protected:
  // The first column and row that drawing the image at (x, y) fills, found on the screen.
  static void FirstDrawnPixel(const TRef<TImage>& image, float x, float y, int& column, int& row) {
    ClearGraphics();
    DrawImageFrame(image, x, y, 0);
    TRef<TPixmap> screen = Read();
    column = row = -1;
    for (int py = 0; py < kHeight && row < 0; ++py) {
      for (int px = 0; px < kWidth; ++px) {
        if (PixelRgb(screen, px, py) != 0) {
          column = px;
          row = py;
          break;
        }
      }
    }
  }
};

// Where drawing puts an image at fractional positions is where collision rounds them to.
TEST_P(CollisionPixels, FloatPositionsRoundToThePixelsDrawingFills) {
  const TRef<TImage> image = Solid(4, 4, 0xFFFFFF);
  const float fractions[] = {0.0f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.99f};
  for (const float f : fractions) {
    for (const float base : {20.0f, 57.0f}) {
      SCOPED_TRACE(testing::Message() << base + f);
      int column = 0, row = 0;
      FirstDrawnPixel(image, base + f, base + f, column, row);
      EXPECT_EQ(column, DrawnPixelX(base + f));
      EXPECT_EQ(row, DrawnPixelY(base + f));
    }
  }
}

// Two images drawn additively, red and green, share a pixel (yellow) exactly when the float
// collision test says they overlap, the origin offsetting both.
TEST_P(CollisionPixels, AFloatTestHitsExactlyWhenTheDrawnImagesShareAPixel) {
  const TRef<TImage> red = Solid(6, 5, 0xFF0000);
  const TRef<TImage> green = Solid(3, 4, 0x00FF00);
  SetDrawOrigin(40, 30);
  SetDrawBlend(BLEND_ADDITIVE);
  const float offsets[] = {-3.6f, -3.5f, -3.4f, -0.5f, 0.0f, 0.5f, 4.4f, 4.5f,
                           4.6f,  5.4f,  5.5f,  5.6f,  6.4f, 6.5f, 6.6f};
  int hits = 0, misses = 0;
  for (const float dx : offsets) {
    for (const float dy : offsets) {
      SCOPED_TRACE(testing::Message() << dx << "," << dy);
      ClearGraphics();
      DrawImageFrame(red, 0.0f, 0.0f, 0);
      DrawImageFrame(green, dx, dy, 0);
      TRef<TPixmap> screen = Read();
      bool shared = false;
      for (int py = 0; py < kHeight && !shared; ++py) {
        for (int px = 0; px < kWidth && !shared; ++px)
          shared = PixelRgb(screen, px, py) == 0xFFFF00;
      }
      EXPECT_EQ(TestImagesOverlap(red, 0.0f, 0.0f, 0, green, dx, dy, 0), shared ? 1 : 0);
      (shared ? hits : misses) += 1;
    }
  }
  // Both answers came up, or the table shows nothing.
  EXPECT_GT(hits, 10);
  EXPECT_GT(misses, 10);
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, CollisionPixels, ::testing::ValuesIn(kEachDrawDriver),
                         DrawDriverCaseName);

}  // namespace
