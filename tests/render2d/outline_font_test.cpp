/*
 * Tests outline fonts opened through OpenFontFile against the installed DejaVu Sans: metrics,
 * glyph pixels, advances, kerning, styles, reuse of glyphs and files that cannot be used. Glyph
 * pictures are inspected directly, while placement and frame building are read from the
 * FrameDriver's log and counter. Text functions work on the font last given to SetDrawFont, so a
 * test selects its font before it measures or draws. Expected sizes are mostly ranges worked out
 * from the pixel size, leaving room for rounding and hinting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/bank_stream.h"
#include "image_test_support.h"
#include "render2d/draw_text.h"
#include "render2d/freetype_font.h"
#include "render2d/image_font.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TString Url(const std::string& path) {
  return Str(path);
}

// OpenFontFile takes an object as its URL, so a path is wrapped in a TStringObject; the stream
// test passes a stream in the same place.
TRef<TImageFont> Open(float size, int32_t style = 0, const char* path = kSans) {
  return OpenFontFile(MakeRef<TStringObject>(Url(path)), size, style);
}

int32_t Index(const TRef<TImageFont>& font, char16_t c) {
  return font->GlyphIndexOf(c);
}

// Stops a test early when the system font is absent: a fatal failure in SetUp keeps the test body
// from running, so the tests need not deal with a missing file. It also offers a temporary folder
// for damaged copies of the font.
class OutlineFonts : public FrameDriverTest {
 protected:
  void SetUp() override {
    FrameDriverTest::SetUp();
    ASSERT_TRUE(fs::exists(kSans)) << "fonts-dejavu-core is not installed";
  }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string path = (dir_ / name).string();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  static std::vector<uint8_t> SansBytes() {
    std::ifstream in(kSans, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  TTempFolder temp_{"outline_font"};
  // Depends on temp_ and so has to be declared after it.
  fs::path dir_ = temp_.Path();
};

TEST_F(OutlineFonts, AnOutlineFontLoadsWithItsMetricsAndCharactersBeyondAscii) {
  TRef<TImageFont> font = Open(24);
  ASSERT_FALSE(font == nullptr);
  ASSERT_FALSE(font->SourceFont == nullptr);
  // DejaVu Sans: ascender 0.928 em, descender 0.236 em, line gap 0 at 24 pixels.
  EXPECT_GE(font->LineHeight(), 27);
  // 0.928 + 0.236 = 1.164 em, which at 24 pixels is 27.9; the range allows for rounding of either
  // part.
  EXPECT_LE(font->LineHeight(), 29);
  EXPECT_GT(font->GlyphCount(), 3000);
  for (char16_t c : {u'A', u'z', u' ', u'\u00e9', u'\u00df', u'\u03a9', u'\u0416', u'\u20ac'}) {
    const int32_t index = Index(font, c);
    // Glyph 0 is the font's picture for a missing character, so a character that is present must
    // have a higher index. Missing ones are reported as -1, not as 0.
    EXPECT_GT(index, 0) << int(c);
    EXPECT_LT(index, font->GlyphCount()) << int(c);
  }
  EXPECT_NE(Index(font, u'A'), Index(font, u'B'));
  // Control characters and a private-use code the font leaves empty have no glyph.
  EXPECT_EQ(Index(font, u'\n'), -1);
  EXPECT_EQ(Index(font, u'\ue000'), -1);
  EXPECT_EQ(font->StyleFlags(), 0);

  SetDrawFont(font);
  // The height is the line height and does not depend on the letters in the text.
  EXPECT_EQ(StringHeight(u"anything"), font->LineHeight());
  EXPECT_GT(StringWidth(u"\u00e9\u03a9\u20ac"), 30);
}

TEST_F(OutlineFonts, GlyphsAreAntiAliasedCoverageInAlpha) {
  TRef<TImageFont> font = Open(32);
  ASSERT_FALSE(font == nullptr);
  TRef<TImageGlyph> glyph = font->GetGlyph(Index(font, u'O'));
  ASSERT_FALSE(glyph->Image == nullptr);
  const TRef<TPixmap>& pixels = glyph->Image->Pixmaps.at(0);
  int32_t x, y, w, h;
  glyph->GlyphRect(x, y, w, h);
  EXPECT_EQ(pixels->width, w);
  EXPECT_EQ(pixels->height, h);
  // An O of 32 pixels is about 24 high, sits on the baseline and starts right of the pen.
  EXPECT_GE(h, 22);
  EXPECT_LE(h, 26);
  EXPECT_GE(x, 1);
  // y counts down from the top of the line. The ascender is about 0.928 * 32 = 30 pixels, so an O
  // of 24 leaves some 6 above it.
  EXPECT_GE(y, 3);
  EXPECT_LE(y + h, font->LineHeight());
  // Collects the distinct alpha values. A glyph without shading would give just 0 and 255, while
  // smooth edges give many values in between.
  std::set<uint32_t> alphas;
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      const uint32_t argb = pixels->GetPixel(px, py);
      EXPECT_EQ(argb & 0xFFFFFFu, 0xFFFFFFu) << "ink is white";
      alphas.insert(argb >> 24);
    }
  }
  EXPECT_TRUE(alphas.count(0) && alphas.count(255));
  EXPECT_GT(alphas.size(), 20u) << "edges are shaded, not bi-level";
  // The hole of the O is empty.
  EXPECT_EQ(pixels->GetPixel(w / 2, h / 2) >> 24, 0u);

  // A space has an advance and no pixels.
  TRef<TImageGlyph> space = font->GetGlyph(Index(font, u' '));
  EXPECT_TRUE(space->Image == nullptr);
  EXPECT_GT(space->AdvanceWidth(), 5.0f);
}

// Kerning is a correction added to the advance of the left glyph, negative where a pair moves
// together. The test checks it in the measured width first and then in the drawn positions, which
// have to agree.
TEST_F(OutlineFonts, AdvancesAndKerningPlaceTheGlyphs) {
  TRef<TImageFont> font = Open(40);
  ASSERT_FALSE(font == nullptr);
  SetDrawFont(font);
  const int32_t a = Index(font, u'A'), v = Index(font, u'V');
  const float advanceA = font->GetGlyph(a)->AdvanceWidth();
  EXPECT_EQ(advanceA, std::floor(advanceA)) << "hinted advances are whole pixels";
  EXPECT_LT(StringWidth(u"i"), StringWidth(u"W"));
  const float kern = font->Kerning(a, v);
  EXPECT_LT(kern, 0.0f) << "DejaVu Sans kerns A and V";
  EXPECT_EQ(font->Kerning(Index(font, u'H'), Index(font, u'H')), 0.0f);
  // The sum is cut to a whole number once at the end, not glyph by glyph.
  EXPECT_EQ(StringWidth(u"AV"),
            static_cast<int32_t>(advanceA + kern + font->GetGlyph(v)->AdvanceWidth()));
  EXPECT_LT(StringWidth(u"AV"), StringWidth(u"A") + StringWidth(u"V"));

  // The pen moves by the advance and the kerning: V is drawn that far after A.
  int32_t ax, ay, aw, ah, vx, vy, vw, vh;
  font->GetGlyph(a)->GlyphRect(ax, ay, aw, ah);
  font->GetGlyph(v)->GlyphRect(vx, vy, vw, vh);
  // Empties the log so that it holds the calls of this one string.
  driver->log.clear();
  DrawString(u"AV", 100, 50);
  std::vector<std::pair<float, float>> at;
  for (const std::string& line : driver->log) {
    // Other driver calls may stand in the log between the glyphs; the frame entries alone carry
    // positions. Taking off the six characters of "frame " leaves seven numbers, the last two
    // being the position.
    if (line.rfind("frame ", 0) != 0) continue;
    std::istringstream in(line.substr(6));
    float n, x0, y0, x1, y1, tx, ty;
    in >> n >> x0 >> y0 >> x1 >> y1 >> tx >> ty;
    at.emplace_back(tx, ty);
  }
  ASSERT_EQ(at.size(), 2u);
  // The glyph's own offset from the pen is part of the position, so it is added to the 100 and 50
  // given.
  EXPECT_EQ(at[0], std::make_pair(100.0f + ax, 50.0f + ay));
  EXPECT_EQ(at[1], std::make_pair(100.0f + advanceA + kern + vx, 50.0f + vy));
}

// The driver's framesMade counts frames as they are built, so it tells a reused glyph from a new
// one. Five letters make four frames because the l is shared.
TEST_F(OutlineFonts, GlyphsAreMadeOnFirstUseAndKeptPerFontAndSize) {
  TRef<TImageFont> small = Open(12);
  TRef<TImageFont> large = Open(48);
  ASSERT_FALSE(small == nullptr || large == nullptr);
  SetDrawFont(small);
  DrawString(u"Hello", 0, 0);
  const int made = driver->framesMade;
  EXPECT_EQ(made, 4) << "H, e, l and o";
  for (int i = 0; i < 10; ++i) DrawString(u"Hello", 0, 0);
  EXPECT_EQ(driver->framesMade, made) << "drawing again makes nothing new";
  EXPECT_TRUE(small->GetGlyph(Index(small, u'H')) == small->GetGlyph(Index(small, u'H')));

  SetDrawFont(large);
  DrawString(u"H", 0, 0);
  // The small font already has an H, yet the large one needs its own: glyphs are not shared
  // between sizes.
  EXPECT_EQ(driver->framesMade, made + 1);
  int32_t x, y, w, hs, hl;
  small->GetGlyph(Index(small, u'H'))->GlyphRect(x, y, w, hs);
  large->GetGlyph(Index(large, u'H'))->GlyphRect(x, y, w, hl);
  // 48 is four times 12; asking for three times leaves room for rounding at the small size.
  EXPECT_GE(hl, 3 * hs);
  EXPECT_GT(StringWidth(u"Hello"), 3 * 20);
}

TEST_F(OutlineFonts, BoldAndItalicStylesChangeTheGlyphs) {
  TRef<TImageFont> regular = Open(32);
  TRef<TImageFont> bold = Open(32, FONT_BOLD);
  TRef<TImageFont> italic = Open(32, FONT_ITALIC | FONT_SMOOTH);
  ASSERT_FALSE(regular == nullptr || bold == nullptr || italic == nullptr);
  EXPECT_EQ(italic->StyleFlags(), FONT_ITALIC | FONT_SMOOTH);
  // The smooth style reaches the glyph images as these two image flags.
  EXPECT_EQ(italic->ImageFlags, IMAGE_SMOOTH | IMAGE_MIPCHAIN);
  SetDrawFont(regular);
  const int32_t plain = StringWidth(u"Hello");
  SetDrawFont(bold);
  EXPECT_GT(StringWidth(u"Hello"), plain);
  int32_t x, y, wr, wi, h;
  regular->GetGlyph(Index(regular, u'l'))->GlyphRect(x, y, wr, h);
  italic->GetGlyph(Index(italic, u'l'))->GlyphRect(x, y, wi, h);
  EXPECT_GT(wi, wr + 3) << "a slanted l is wider than an upright one";
}

TEST_F(OutlineFonts, LoadsFromAStreamGivenAsTheUrl) {
  const std::vector<uint8_t> bytes = SansBytes();
  auto stream = OpenBankStream(nullptr);
  stream->WriteBlock(bytes.data(), static_cast<int32_t>(bytes.size()));
  // Writing leaves the position at the end of the data, so without this the font would be read
  // from there.
  stream->SeekTo(0);
  TRef<TImageFont> font = OpenFontFile(TRef<TObject>(stream), 20, 0);
  ASSERT_FALSE(font == nullptr);
  EXPECT_GT(Index(font, u'\u03a9'), 0);
}

// Covers files cut at several depths and sizes out of range. A refusal has to name the file on
// standard error, or the user could not tell which font failed.
TEST_F(OutlineFonts, BadFilesAndSizesGiveNullWithAWarningNamingTheFile) {
  const std::vector<uint8_t> sans = SansBytes();
  // The cuts below take iterators at 12 and 400 bytes, which must lie inside the data.
  ASSERT_GT(sans.size(), 100000u);
  const std::string text = "this is not a font at all\n";
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty.ttf", {}},
      {"text.ttf", std::vector<uint8_t>(text.begin(), text.end())},
      {"header-only.ttf", std::vector<uint8_t>(sans.begin(), sans.begin() + 12)},
      {"table-directory.ttf", std::vector<uint8_t>(sans.begin(), sans.begin() + 400)},
      {"half.ttf", std::vector<uint8_t>(sans.begin(), sans.begin() + sans.size() / 2)},
  };
  // Two outcomes are accepted: null with a warning, or a font that opens and can be drawn with.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(c.name, c.bytes);
    testing::internal::CaptureStderr();
    TRef<TImageFont> font = OpenFontFile(MakeRef<TStringObject>(Url(path)), 20, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    if (font == nullptr) {
      EXPECT_NE(err.find(path), std::string::npos) << err;
      continue;
    }
    // FreeType reads tables lazily: a file cut after the tables it checks may still open. Its
    // glyphs then come out empty or partial, never outside the file.
    SetDrawFont(font);
    // Drawing the printable ASCII characters one by one makes the font load their glyphs, which is
    // where the missing data would be reached.
    for (char16_t ch = 32; ch < 127; ++ch) DrawString(std::u16string(1, ch), 0, 0);
    EXPECT_GE(StringWidth(u"Hello"), 0);
  }

  const std::string missing = (dir_ / "missing.ttf").string();
  testing::internal::CaptureStderr();
  EXPECT_TRUE(OpenFontFile(MakeRef<TStringObject>(Url(missing)), 20, 0) == nullptr);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(missing), std::string::npos) << err;

  // NaN is in the list because every ordered comparison with it is false: a check that merely
  // rejects sizes below a minimum or above a maximum would let it through.
  for (float size : {0.0f, -5.0f, 0.5f, 5000.0f, NAN}) {
    SCOPED_TRACE(size);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Open(size) == nullptr);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("DejaVuSans.ttf"), std::string::npos) << err;
  }
}

}  // namespace
