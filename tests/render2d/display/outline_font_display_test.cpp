#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "image_display_fixture.h"
#include "render2d/draw_text.h"

namespace {

using OutlineTextDisplay = ImageDisplay;

TRef<TImageFont> Sans(float size) {
  return OpenFontFile(
      MakeRef<TStringObject>(Str("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")), size, 0);
}

// The glyph's coverage blended over black in the ink colour, at (x, y) of a black picture.
void PaintGlyph(const TRef<TPixmap>& picture, const TRef<TImageGlyph>& glyph, int x, int y,
                uint32_t ink) {
  const TRef<TPixmap>& coverage = glyph->Image->Pixmaps.at(0);
  for (int gy = 0; gy < coverage->height; ++gy) {
    for (int gx = 0; gx < coverage->width; ++gx) {
      const uint32_t a = coverage->GetPixel(gx, gy) >> 24;
      uint32_t rgb = 0;
      for (int shift : {0, 8, 16}) rgb |= ((ink >> shift & 255) * a + 127) / 255 << shift;
      PaintRect(picture, x + glyph->OffsetX + gx, y + glyph->OffsetY + gy, 1, 1, rgb);
    }
  }
}

// Largest difference of any channel between two pictures of the same size.
int MaxDifference(const TRef<TPixmap>& a, const TRef<TPixmap>& b) {
  int worst = 0;
  for (int y = 0; y < a->height; ++y) {
    for (int x = 0; x < a->width; ++x) {
      const uint32_t p = PixelRgb(a, x, y), q = PixelRgb(b, x, y);
      for (int shift : {0, 8, 16}) {
        worst = std::max(worst, std::abs(int(p >> shift & 255) - int(q >> shift & 255)));
      }
    }
  }
  return worst;
}

TEST_P(OutlineTextDisplay, AntiAliasedGlyphsBlendInTheDrawColourAtTheirPenPositions) {
  TRef<TImageFont> font = Sans(32);
  ASSERT_FALSE(font == nullptr);
  SetDrawFont(font);
  SetDrawColor(255, 128, 0);
  // The default blend (BLEND_CUTOUT) would cut the shaded edges at half coverage.
  SetDrawBlend(BLEND_TRANSLUCENT);
  DrawString(u"A\u00e9", 20, 30);

  TRef<TImageGlyph> a = font->GetGlyph(font->GlyphIndexOf(u'A'));
  TRef<TImageGlyph> e = font->GetGlyph(font->GlyphIndexOf(u'\u00e9'));
  const float kern = font->Kerning(font->GlyphIndexOf(u'A'), font->GlyphIndexOf(u'\u00e9'));
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
  PaintGlyph(expected, a, 20, 30, 0xFF8000);
  PaintGlyph(expected, e, 20 + static_cast<int>(a->Advance + kern), 30, 0xFF8000);
  const TRef<TPixmap> actual = Read();
  // Blending rounds in the GL implementation: one step either way.
  EXPECT_LE(MaxDifference(actual, expected), 1)
      << (SamePicture("outline-text", actual, expected) ? "" : "pictures written");
  // The accent of the e-acute is inked above the e's x-height.
  int inked = 0;
  for (int y = 30; y < 30 + e->OffsetY + 8; ++y) {
    for (int x = 0; x < kWidth; ++x) inked += PixelRgb(actual, x, y) != 0;
  }
  EXPECT_GT(inked, 5);
}

TEST_P(OutlineTextDisplay, ScaledAndTurnedTextFollowsTheDrawingMatrix) {
  TRef<TImageFont> font = Sans(20);
  ASSERT_FALSE(font == nullptr);
  SetDrawFont(font);
  SetDrawRotationScale(90, 2, 2);
  DrawString(u"Hi", 100, 10);
  // Turned a quarter clockwise, the text runs down from (100, 10) to the left of x 100.
  const TRef<TPixmap> actual = Read();
  int left = 0, right = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (PixelRgb(actual, x, y) == 0) continue;
      (x < 100 ? left : right)++;
      EXPECT_GE(y, 10);
    }
  }
  EXPECT_GT(left, 100);
  EXPECT_EQ(right, 0);
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, OutlineTextDisplay, ::testing::ValuesIn(kEachDrawDriver),
                         DrawDriverCaseName);

}  // namespace
