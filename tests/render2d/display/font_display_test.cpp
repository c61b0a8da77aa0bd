#include <gtest/gtest.h>

#include <algorithm>

#include "image_display_fixture.h"
#include "render2d/draw_text.h"

namespace {

using TextDisplay = ImageDisplay;

// The picture of glyph "A" at scale 1: ink in the drawing colour on the cleared background.
TRef<TPixmap> GlyphA(uint32_t ink, uint32_t background) {
  const uint8_t rows[16] = {0x00, 0x00, 0x7C, 0xC6, 0xC6, 0xC6, 0xFE, 0xC6,
                            0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00, 0x00};
  TRef<TPixmap> picture = SolidPicture(8, 16, background);
  for (int r = 0; r < 16; ++r) {
    for (int k = 0; k < 8; ++k) {
      if ((rows[r] >> k & 1) != 0) PaintRect(picture, k, r, 1, 1, ink);
    }
  }
  return picture;
}

TEST_P(TextDisplay, GlyphADrawsItsBytesExactly) {
  SetClearColor(0, 0, 128);
  ClearGraphics();
  SetDrawColor(255, 255, 0);
  DrawString(u"A", 20, 30);
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0x000080);
  expected->PasteFrom(GlyphA(0xFFFF00, 0x000080), 20, 30);
  EXPECT_TRUE(SamePicture("glyph-A", Read(), expected));

  // BLEND_OPAQUE turns the glyph box's background black.
  ClearGraphics();
  SetDrawBlend(BLEND_OPAQUE);
  DrawString(u"A", 20, 30);
  expected = SolidPicture(kWidth, kHeight, 0x000080);
  expected->PasteFrom(GlyphA(0xFFFF00, 0x000000), 20, 30);
  EXPECT_TRUE(SamePicture("glyph-A-opaque", Read(), expected));
}

TEST_P(TextDisplay, CharactersWithoutAGlyphDrawNothingAndDoNotAdvance) {
  DrawString(u"AA", 10, 10);
  TRef<TPixmap> plain = Read();
  ClearGraphics();
  DrawString(u"\u00e9A\n\rA\u0100", 10, 10);
  EXPECT_TRUE(SamePicture("skipped", Read(), plain));
  // The second A starts 8 pixels after the first.
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
  expected->PasteFrom(GlyphA(0xFFFFFF, 0), 10, 10);
  expected->PasteFrom(GlyphA(0xFFFFFF, 0), 18, 10);
  EXPECT_TRUE(SamePicture("two-a", plain, expected));
}

TEST_P(TextDisplay, RotatedTextRunsDownwards) {
  SetDrawRotation(90);
  DrawString(u"AA", 100, 20);
  // Turned clockwise: glyph column k lands on row 20 + k... and glyph rows go leftwards.
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
  TRef<TPixmap> a = GlyphA(0xFFFFFF, 0);
  for (int glyph = 0; glyph < 2; ++glyph) {
    for (int r = 0; r < 16; ++r) {
      for (int k = 0; k < 8; ++k) {
        if (PixelRgb(a, k, r) != 0) PaintRect(expected, 99 - r, 20 + 8 * glyph + k, 1, 1, 0xFFFFFF);
      }
    }
  }
  EXPECT_TRUE(SamePicture("rotated-text", Read(), expected));
}

class WideTextDisplay : public ImageDisplay {
 protected:
  static constexpr int kWide = 1000;
  static constexpr int kTall = 520;
  void SetUp() override { Open(kWide, kTall); }
};

// The bounding box of the pixels that are not white.
void CoveredBox(const TRef<TPixmap>& picture, int& x0, int& y0, int& x1, int& y1) {
  x0 = y0 = 1 << 30;
  x1 = y1 = -1;
  for (int y = 0; y < picture->height; ++y) {
    for (int x = 0; x < picture->width; ++x) {
      if (PixelRgb(picture, x, y) == 0xFFFFFF) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1),
      y1 = std::max(y1, y + 1);
    }
  }
}

TEST_P(WideTextDisplay, TimeAtScale30Covers1200By480Pixels) {
  // Opaque blending paints each glyph's whole box: ink red, background black, over white.
  SetClearColor(255, 255, 255);
  SetDrawBlend(BLEND_OPAQUE);
  SetDrawColor(255, 0, 0);
  SetDrawScale(30, 30);
  EXPECT_EQ(StringWidth(u"Time:"), 40);
  int x0, y0, x1, y1;
  // The screen is narrower than the text: its left end, then its right end.
  ClearGraphics();
  DrawString(u"Time:", 0, 20);
  CoveredBox(Read(0, 0, kWide, kTall), x0, y0, x1, y1);
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(x1, kWide);
  EXPECT_EQ(y0, 20);
  EXPECT_EQ(y1, 500);
  ClearGraphics();
  DrawString(u"Time:", -400, 20);
  CoveredBox(Read(0, 0, kWide, kTall), x0, y0, x1, y1);
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(x1, 800);  // -400 + 1200
  EXPECT_EQ(y1 - y0, 480);
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, TextDisplay, ::testing::ValuesIn(kEachDrawDriver),
                         DrawDriverCaseName);
INSTANTIATE_TEST_SUITE_P(BothDrivers, WideTextDisplay, ::testing::ValuesIn(kEachDrawDriver),
                         DrawDriverCaseName);

}  // namespace
