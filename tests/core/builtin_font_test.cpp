/*
 * Checks the built-in font's glyphs, each 16 rows of one byte.
 */
#include "core/builtin_font.h"

#include <gtest/gtest.h>

namespace {

uint8_t GlyphRow(int code, int row) {
  // Each row holds 96 glyphs, starting at code 32: row 2 of 'A' (65) is byte 96 * 2 + 33 = 225.
  return kBuiltinFontBytes[96 * row + (code - 32)];
}

TEST(BuiltinFont, CapitalAHasTheAgreedPixels) {
  const uint8_t expected[16] = {0x00, 0x00, 0x7C, 0xC6, 0xC6, 0xC6, 0xFE, 0xC6,
                                0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00, 0x00};
  for (int row = 0; row < 16; ++row) EXPECT_EQ(GlyphRow('A', row), expected[row]) << "row " << row;
}

TEST(BuiltinFont, SpaceIsBlankAndEveryPrintableGlyphHasInk) {
  for (int row = 0; row < 16; ++row) EXPECT_EQ(GlyphRow(' ', row), 0) << "row " << row;
  for (int code = 33; code <= 127; ++code) {
    int ink = 0;
    for (int row = 0; row < 16; ++row) ink |= GlyphRow(code, row);
    EXPECT_NE(ink, 0) << "character " << code;
  }
}

}  // namespace
