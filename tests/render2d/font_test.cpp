/*
 * Tests image fonts: the built-in bitmap font, measuring and drawing text, the font kept by each
 * context, and fonts opened through registered loaders. A character code becomes a glyph index,
 * the index a glyph, and the glyph's image is drawn as a frame while its advance moves the pen.
 * The tests read pen positions back from the translations in the driver's log. TestLoader,
 * TestFont and TestGlyph act as a font source that records what it is asked for, which makes the
 * order of loaders and the reuse of glyphs visible.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/builtin_font.h"
#include "image_test_support.h"
#include "render2d/draw_state.h"
#include "render2d/draw_text.h"
#include "render2d/image_font.h"

namespace {

using Log = std::vector<std::string>;

// The translations (tx, ty) of the frames drawn, in order.
std::vector<std::pair<float, float>> FramePositions(const Log& log) {
  // A frame line holds the frame number, the local box x0 y0 x1 y1 and then the translation, so
  // the box has to be read past to reach tx and ty.
  std::vector<std::pair<float, float>> out;
  for (const std::string& line : log) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and skips the lines of other calls.
    if (line.rfind("frame ", 0) != 0) continue;
    std::istringstream in(line.substr(6));
    float n, x0, y0, x1, y1, tx, ty;
    in >> n >> x0 >> y0 >> x1 >> y1 >> tx >> ty;
    out.emplace_back(tx, ty);
  }
  return out;
}

using Fonts = FrameDriverTest;

TEST_F(Fonts, TheBuiltInFontIsAnEmbeddedFile) {
  // The length is 96 glyphs of 16 rows at one byte a row, 1536 bytes.
  EXPECT_EQ(EmbeddedFileLength(u"quorvfont.bin"), 1536);
  EXPECT_EQ(EmbeddedFileData(u"quorvfont.bin"), kBuiltinFontBytes);
}

TEST_F(Fonts, TheBuiltInFontCoversCodes32To127) {
  TRef<TImageFont> font = GetDrawFont();
  ASSERT_FALSE(font == nullptr);
  EXPECT_TRUE(font == DefaultImageFont());
  EXPECT_TRUE(font->SourceFont == nullptr);
  // The index is the code less 32, so 32 gives 0 and 127 gives 95. Codes on either side of that
  // range give -1, which means no glyph.
  EXPECT_EQ(font->GlyphIndexOf(31), -1);
  EXPECT_EQ(font->GlyphIndexOf(32), 0);
  EXPECT_EQ(font->GlyphIndexOf(127), 95);
  EXPECT_EQ(font->GlyphIndexOf(128), -1);
  EXPECT_EQ(font->GlyphIndexOf(233), -1);
  EXPECT_EQ(font->LineHeight(), 16);
  EXPECT_EQ(font->GlyphCount(), 96);
  EXPECT_EQ(font->StyleFlags(), 0);
  for (int32_t c = 0; c < 96; ++c) {
    TRef<TImageGlyph> glyph = font->GetGlyph(c);
    EXPECT_EQ(glyph->AdvanceWidth(), 8);
    int32_t x, y, w, h;
    glyph->GlyphRect(x, y, w, h);
    EXPECT_EQ(std::vector<int32_t>({x, y, w, h}), std::vector<int32_t>({0, 0, 8, 16}));
    ASSERT_FALSE(glyph->GlyphImage() == nullptr);
    EXPECT_EQ(glyph->Image->Flags, 0);
    EXPECT_EQ(glyph->Image->Pixmaps.size(), 1u);
  }
}

TEST_F(Fonts, GlyphPixelsAreWhiteInkOnTransparentBlack) {
  TRef<TImageFont> font = DefaultImageFont();
  // "A", rows 0 to 15, bit 0 the leftmost column.
  const uint8_t a[16] = {0x00, 0x00, 0x7C, 0xC6, 0xC6, 0xC6, 0xFE, 0xC6,
                         0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00, 0x00};
  TRef<TPixmap> glyphA = font->GetGlyph('A' - 32)->Image->Pixmaps[0];
  ASSERT_EQ(glyphA->width, 8);
  ASSERT_EQ(glyphA->height, 16);
  for (int r = 0; r < 16; ++r) {
    for (int k = 0; k < 8; ++k) {
      // The shift binds before the mask, so this picks bit k of the row for column k. Row 2 is
      // 0x7C with bits 2 to 6 set, so columns 2 to 6 are white.
      EXPECT_EQ(glyphA->GetPixel(k, r), (a[r] >> k & 1) != 0 ? 0xFFFFFFFFu : 0u) << k << "," << r;
    }
  }
  // Every glyph matches its bytes of the resource; the space is blank.
  for (int c = 0; c < 96; ++c) {
    TRef<TPixmap> pixels = font->GetGlyph(c)->Image->Pixmaps[0];
    for (int r = 0; r < 16; ++r) {
      for (int k = 0; k < 8; ++k) {
        // The bytes are laid out row by row across all glyphs, not glyph by glyph: first row 0 of
        // all 96, then row 1. Row 2 of "A", glyph 33, is therefore byte 96 * 2 + 33 = 225.
        const bool ink = (kBuiltinFontBytes[96 * r + c] >> k & 1) != 0;
        ASSERT_EQ(pixels->GetPixel(k, r), ink ? 0xFFFFFFFFu : 0u) << c << " " << k << "," << r;
        if (c == 0) {
          ASSERT_FALSE(ink);
        }
      }
    }
  }
}

TEST_F(Fonts, TextIsMeasuredUnscaledAndSkipsCharactersWithoutGlyphs) {
  // Five glyphs of 8 make 40. In the next two lines the accented letter and the line breaks have
  // no glyph and add nothing, which leaves 32 and 16.
  EXPECT_EQ(StringWidth(u"Time:"), 40);
  EXPECT_EQ(StringWidth(u"Tim\u00e9:"), 32);
  EXPECT_EQ(StringWidth(u"a\nb\r"), 16);
  EXPECT_EQ(StringWidth(u""), 0);
  EXPECT_EQ(StringHeight(u"anything"), 16);
  // The height is the line height of the font whatever the text, so an empty string is 16 high
  // too.
  EXPECT_EQ(StringHeight(u""), 16);
  SetDrawScale(30, 30);
  EXPECT_EQ(StringWidth(u"Time:"), 40);
}

TEST_F(Fonts, DrawStringPlacesOneQuadPerGlyphThroughTheMatrix) {
  SetDrawScale(30, 30);
  driver->log.clear();
  DrawString(u"Time:", 10, 20);
  const auto at = FramePositions(driver->log);
  ASSERT_EQ(at.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    // Each advance of 8 is scaled by 30, so the pen moves 240 a glyph: 10, 250, 490 and so on. The
    // local box checked below stays 8 by 16, because the matrix does the scaling.
    EXPECT_EQ(at[i], std::make_pair(10.0f + 240.0f * static_cast<float>(i), 20.0f)) << i;
  }
  for (const std::string& line : driver->log) {
    EXPECT_NE(line.find(" 0 0 8 16 "), std::string::npos) << line;  // the local glyph box
  }

  // A character without a glyph draws nothing and does not move the pen; a space draws.
  driver->log.clear();
  DrawString(u"T\u00e9\n :", 0, 0);
  EXPECT_EQ(FramePositions(driver->log),
            (std::vector<std::pair<float, float>>{{0, 0}, {240, 0}, {480, 0}}));
}

TEST_F(Fonts, ThePenFollowsRotationAndTheDrawingHandle) {
  SetDrawRotation(90);
  driver->log.clear();
  DrawString(u"ab", 100, 50);
  auto at = FramePositions(driver->log);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[0].first, 100, 1e-4);
  EXPECT_NEAR(at[0].second, 50, 1e-4);
  EXPECT_NEAR(at[1].first, 100, 1e-4);
  EXPECT_NEAR(at[1].second, 58, 1e-4);  // moved down by 8

  // The drawing handle is carried through the matrix; the origin is not.
  SetDrawRotationScale(0, 2, 3);
  SetDrawHandle(4, 8);
  SetDrawOrigin(1000, 0);
  driver->log.clear();
  DrawString(u"a", 0, 0);
  at = FramePositions(driver->log);
  ASSERT_EQ(at.size(), 1u);
  // The handle 4, 8 is negated and scaled by 2, 3, giving -8, -24. The origin is then added
  // unscaled, so x is 992.
  EXPECT_EQ(at[0], std::make_pair(1000.0f - 8.0f, -24.0f));
}

TEST_F(Fonts, EachContextKeepsItsOwnFont) {
  TRef<TImageFont> other = MakeRef<TImageFont>();
  // This font is only compared by identity and never drawn, so its three empty glyph slots do no
  // harm.
  other->Glyphs.resize(3);
  TRef<TVell2DGraphics> first = graphics;
  SetDrawFont(other);
  EXPECT_TRUE(GetDrawFont() == other);
  TRef<TVell2DGraphics> second = Select();
  EXPECT_TRUE(GetDrawFont() == DefaultImageFont());
  SelectGraphics(first);
  EXPECT_TRUE(GetDrawFont() == other);
  // Setting a null font goes back to the default one, so GetDrawFont still has a font to give.
  SetDrawFont(nullptr);
  EXPECT_TRUE(GetDrawFont() == DefaultImageFont());
}

// A font of three glyphs for the codes 'x', 'y', 'z': 'x' has a 2 by 3 picture, 'y' none, and
// 'z' a 1 by 1 picture offset by (1, -2).
class TestGlyph : public TGlyph {
 public:
  TestGlyph(TRef<TObject> pixels, float advance, int32_t ox, int32_t oy)
      : pixels_(std::move(pixels)), advance_(advance), ox_(ox), oy_(oy) {}
  TRef<TObject> GlyphPixels() override { return pixels_; }
  float AdvanceWidth() override { return advance_; }
  // The size is 2 by 3 for whichever glyph is asked; just the offset comes from the constructor.
  void GlyphRect(int32_t& x, int32_t& y, int32_t& w, int32_t& h) override {
    x = ox_;
    y = oy_;
    w = 2;
    h = 3;
  }

 private:
  TRef<TObject> pixels_;
  float advance_;
  int32_t ox_, oy_;
};

class TestFont : public TFont {
 public:
  explicit TestFont(int32_t style) : style_(style) {}
  int32_t StyleFlags() override { return style_; }
  int32_t LineHeight() override { return 11; }
  int32_t GlyphCount() override { return 3; }
  int32_t GlyphIndexOf(int32_t code) override {
    return code >= 'x' && code <= 'z' ? code - 'x' : -1;
  }
  TRef<TGlyph> GetGlyph(int32_t index) override {
    // Each call builds a new glyph and counts it, so a caller that fails to keep its glyphs shows
    // up in the count.
    ++glyphsMade;
    if (index == 0)
      return MakeRef<TestGlyph>(MaskPicture(2, 3, [](int, int) { return true; }), 3.5f, 0, 0);
    if (index == 1) return MakeRef<TestGlyph>(nullptr, 2.25f, 0, 0);
    return MakeRef<TestGlyph>(MaskPicture(1, 1, [](int, int) { return true; }), 4, 1, -2);
  }
  int glyphsMade = 0;

 private:
  int32_t style_;
};

// Writes each request down as name, URL, size and style, and answers only the URL made of "font:"
// and its own name. Other URLs get null, which passes the request on to the next loader.
class TestLoader : public TFontLoader {
 public:
  TestLoader(std::string name, std::vector<std::string>& asked)
      : name_(std::move(name)), asked_(asked) {}
  TRef<TFont> TryLoadFont(const TRef<TObject>& url, float size, int32_t style) override {
    const TString text = UnboxString(url);
    std::ostringstream out;
    out << name_ << ' ' << std::string(text.begin(), text.end()) << ' ' << size << ' ' << style;
    asked_.push_back(out.str());
    if (text != u"font:" + TString(name_.begin(), name_.end())) return nullptr;
    return MakeRef<TestFont>(style);
  }

 private:
  std::string name_;
  // Held by reference, so the vector must live as long as the loader. The tests make it static for
  // that reason.
  std::vector<std::string>& asked_;
};

TEST_F(Fonts, LoadersAreAskedNewestFirstAndRegisteredOnce) {
  // Registered loaders stay for the life of the process and keep writing here.
  static std::vector<std::string> asked;
  asked.clear();
  // These two calls need a process in which no loader for "font:a" has been registered yet.
  EXPECT_TRUE(LoadFontThroughLoaders(BoxString(u"font:a"), 12, 0) == nullptr);
  EXPECT_TRUE(OpenFontFile(BoxString(u"font:a"), 12, 0) == nullptr);
  TRef<TFontLoader> a = MakeRef<TestLoader>("a", asked);
  TRef<TFontLoader> b = MakeRef<TestLoader>("b", asked);
  RegisterFontLoader(a);
  RegisterFontLoader(b);
  RegisterFontLoader(a);  // already in the list: stays behind b
  // The loader b is asked first and declines, then a answers, so two requests are noted. For
  // "font:b" below, b answers at once and a is not asked.
  EXPECT_FALSE(LoadFontThroughLoaders(BoxString(u"font:a"), 12, 1) == nullptr);
  EXPECT_EQ(asked, std::vector<std::string>({"b font:a 12 1", "a font:a 12 1"}));
  asked.clear();
  EXPECT_FALSE(LoadFontThroughLoaders(BoxString(u"font:b"), 9.5f, 0) == nullptr);
  EXPECT_EQ(asked, std::vector<std::string>({"b font:b 9.5 0"}));
  asked.clear();
  EXPECT_TRUE(LoadFontThroughLoaders(BoxString(u"font:c"), 1, 0) == nullptr);
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(Fonts, LoadedFontsMakeGlyphImagesOnFirstUse) {
  // Registered loaders stay for the life of the process and keep writing here.
  static std::vector<std::string> asked;
  asked.clear();
  // A new object, so it joins the list as the newest loader and is the first to be asked for
  // "font:a".
  RegisterFontLoader(MakeRef<TestLoader>("a", asked));
  TRef<TImageFont> plain = OpenFontFile(BoxString(u"font:a"), 12, 0);
  ASSERT_FALSE(plain == nullptr);
  EXPECT_FALSE(GetDrawFont() == plain);  // opening does not select
  EXPECT_EQ(plain->ImageFlags, 0);
  EXPECT_EQ(plain->GlyphCount(), 3);
  EXPECT_EQ(plain->LineHeight(), 11);
  EXPECT_EQ(plain->GlyphIndexOf('y'), 1);
  // Opening a font only makes room for its glyphs; each slot stays null until GetGlyph fills it.
  EXPECT_EQ(plain->Glyphs, std::vector<TRef<TImageGlyph>>(3));
  TRef<TImageFont> smooth = TImageFont::FromFontFile(BoxString(u"font:a"), 12, FONT_SMOOTH | 1);
  // The smooth style bit turns into two image flags, smoothing and a mip chain, while the source
  // font receives the style unchanged.
  EXPECT_EQ(smooth->ImageFlags, IMAGE_SMOOTH | IMAGE_MIPCHAIN);
  EXPECT_EQ(smooth->StyleFlags(), FONT_SMOOTH | 1);

  // The cast holds because TestLoader makes no other kind of font.
  auto& source = static_cast<TestFont&>(*smooth->SourceFont);
  TRef<TImageGlyph> x = smooth->GetGlyph(0);
  EXPECT_EQ(source.glyphsMade, 1);
  EXPECT_TRUE(smooth->GetGlyph(0) == x);
  // The second request returns the stored glyph, so the source is not asked again.
  EXPECT_EQ(source.glyphsMade, 1);
  EXPECT_EQ(x->Advance, 3.5f);
  EXPECT_EQ(std::vector<int32_t>({x->OffsetX, x->OffsetY, x->Width, x->Height}),
            std::vector<int32_t>({0, 0, 2, 3}));
  ASSERT_FALSE(x->Image == nullptr);
  EXPECT_EQ(x->Image->Flags, IMAGE_SMOOTH | IMAGE_MIPCHAIN);
  EXPECT_EQ(x->Image->Width, 2);
  EXPECT_TRUE(smooth->GetGlyph(1)->Image == nullptr);

  // Drawing: glyph offsets go through the matrix, glyphs without pixels still advance, and
  // the width sums the float advances before truncating.
  SetDrawFont(smooth);
  // The result 12 comes from cutting the running width to a whole number after each glyph: 3, 5,
  // 9, 12. The plain sum of the advances is 13.25 and would give 13.
  EXPECT_EQ(StringWidth(u"xyzx"), 12);  // 3.5, 5.75 -> 5, 9, 12.5 -> 12
  EXPECT_EQ(StringHeight(u"x"), 11);
  SetDrawScale(2, 2);
  driver->log.clear();
  DrawString(u"xyz?", 0, 0);
  // The pen keeps its fractions when drawing, unlike the width. Before "z" it stands at 2 * 5.75 =
  // 11.5, and the offset 1, -2 scaled by 2 puts the picture at 13.5, -4. Neither "y" nor "?"
  // yields a frame.
  EXPECT_EQ(FramePositions(driver->log),
            (std::vector<std::pair<float, float>>{{0, 0}, {2 * (3.5f + 2.25f) + 2, -4}}));
}

}  // namespace
