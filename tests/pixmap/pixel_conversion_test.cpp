/*
 * Checks the conversion of pixel runs between formats and the loading and storing of single
 * colours. Two plain reference functions state the rules one pixel at a time, and the run routines
 * must agree with them on random bytes for formats 1 to 12. Expansion goes from a format to RGBA
 * and packing goes back; ConvertPixelRun is tested both with RGBA on one side and with two other
 * formats. Guard bytes after the output reveal a write past the end of a run. A new format needs a
 * case in both reference functions and a wider loop range.
 */
#include "pixmap/pixel_conversion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "pixmap/pixel_format.h"

namespace {

using Rgba = std::array<uint8_t, 4>;

// The expansion table, pixel by pixel, as the reference for the run routines.
Rgba ReferenceExpand(const uint8_t* s, int format) {
  // The first byte is the whole pixel in the one-byte formats; the longer formats index s
  // directly.
  const uint8_t v = s[0];
  switch (format) {
    case PIXFMT_I8:
      return {v, v, v, 255};
    // A8 expands to white with the stored alpha, whereas ALPHA8 below expands to black with it.
    case PIXFMT_A8:
      return {255, 255, 255, v};
    case PIXFMT_BGR888:
      return {s[2], s[1], s[0], 255};
    case PIXFMT_RGB888:
      return {s[0], s[1], s[2], 255};
    case PIXFMT_BGRA8888:
      return {s[2], s[1], s[0], s[3]};
    case PIXFMT_RGBA8888:
      return {s[0], s[1], s[2], s[3]};
    case PIXFMT_RED8:
      return {v, 0, 0, 255};
    case PIXFMT_GREEN8:
      return {0, v, 0, 255};
    case PIXFMT_BLUE8:
      return {0, 0, v, 255};
    case PIXFMT_ALPHA8:
      return {0, 0, 0, v};
    case PIXFMT_INTENSITY8:
      return {v, v, v, v};
    case PIXFMT_LUMINANCE8:
      return {v, v, v, 255};
  }
  // Reached for a format without a case: four zero bytes, which a real expansion is unlikely to
  // match.
  return {};
}

// The packing table, pixel by pixel.
std::vector<uint8_t> ReferencePack(const Rgba& p, int format) {
  // Channels are widened to int because a sum reaches 765 for three and 1020 for four; the result
  // is narrowed after the division.
  const int r = p[0], g = p[1], b = p[2], a = p[3];
  auto byte = [](int x) { return static_cast<uint8_t>(x); };
  switch (format) {
    case PIXFMT_I8:
      return {byte((r + g + b) / 3)};
    case PIXFMT_A8:
      return {byte(a)};
    case PIXFMT_BGR888:
      return {byte(b), byte(g), byte(r)};
    case PIXFMT_RGB888:
      return {byte(r), byte(g), byte(b)};
    case PIXFMT_BGRA8888:
      return {byte(b), byte(g), byte(r), byte(a)};
    case PIXFMT_RGBA8888:
      return {byte(r), byte(g), byte(b), byte(a)};
    case PIXFMT_RED8:
      return {byte(r)};
    case PIXFMT_GREEN8:
      return {byte(g)};
    case PIXFMT_BLUE8:
      return {byte(b)};
    case PIXFMT_ALPHA8:
      return {byte(a)};
    case PIXFMT_INTENSITY8:
      // Alpha counts as a fourth channel here, unlike in the grey formats. Opaque black gives 255
      // >> 2 = 63, not 0.
      return {byte((r + g + b + a) >> 2)};
    case PIXFMT_LUMINANCE8:
      return {byte((r + g + b) / 3)};
  }
  return {};
}

// The seed fixes the sequence, so a failing run fails again with the same bytes.
std::vector<uint8_t> RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> bytes(n);
  for (auto& b : bytes) b = static_cast<uint8_t>(rng());
  return bytes;
}

// Fills the output before a call; a byte that must stay untouched still has this value afterwards.
constexpr uint8_t kGuard = 0xA5;
// Counts around the vector widths, so that both the vector loops and their tails are exercised.
constexpr int kCounts[] = {0, 1, 3, 5, 7, 8, 15, 16, 17, 31, 33, 63, 64, 65, 100, 1027};

TEST(PixelConversion, TablesHoldTheBytesAndAlphaOfEveryFormat) {
  // Indexed by format number. Entry 0 belongs to no pixel format and has size 0, which is why the
  // other loops start at 1.
  const int bytes[13] = {0, 1, 1, 3, 3, 4, 4, 1, 1, 1, 1, 1, 1};
  const int alpha[13] = {0, 0, 8, 0, 0, 8, 8, 0, 0, 0, 8, 0, 0};
  for (int f = 0; f <= 12; ++f) {
    EXPECT_EQ(PIXFMT_BYTES[f], bytes[f]) << f;
    EXPECT_EQ(PIXFMT_ALPHA_BITS[f], alpha[f]) << f;
  }
}

// Every format, many run lengths: the result matches the table pixel by pixel and nothing past
// the run is touched.
TEST(PixelConversion, ExpandAndPackFollowTheTablesForEveryFormatAndLength) {
  for (int format = 1; format <= 12; ++format) {
    const int bpp = PIXFMT_BYTES[format];
    for (int count : kCounts) {
      SCOPED_TRACE(testing::Message() << "format " << format << " count " << count);
      // Four bytes per pixel serve both directions: expansion reads the first count * bpp bytes as
      // pixels of the format, and packing reads the whole buffer as RGBA.
      const auto src = RandomBytes(static_cast<size_t>(count) * 4, 1000u * format + count);

      std::vector<uint8_t> expanded(count * 4 + 8, kGuard);
      ExpandToRGBA(src.data(), expanded.data(), format, count);
      for (int i = 0; i < count; ++i) {
        const Rgba want = ReferenceExpand(&src[i * bpp], format);
        for (int k = 0; k < 4; ++k) ASSERT_EQ(expanded[i * 4 + k], want[k]) << "pixel " << i;
      }
      // The eight bytes after the run catch a vector loop that stores a full register where a
      // shorter tail was due.
      for (int k = count * 4; k < count * 4 + 8; ++k) ASSERT_EQ(expanded[k], kGuard);

      std::vector<uint8_t> packed(count * bpp + 8, kGuard);
      // The source alpha is random too, so a format that ignores alpha must really ignore it.
      PackFromRGBA(src.data(), packed.data(), format, count);
      for (int i = 0; i < count; ++i) {
        const auto want =
            ReferencePack({src[i * 4], src[i * 4 + 1], src[i * 4 + 2], src[i * 4 + 3]}, format);
        for (int k = 0; k < bpp; ++k) ASSERT_EQ(packed[i * bpp + k], want[k]) << "pixel " << i;
      }
      for (int k = count * bpp; k < count * bpp + 8; ++k) ASSERT_EQ(packed[k], kGuard);
    }
  }
}

TEST(PixelConversion, GreyLevelIsTheSumDividedByThreeForEverySum) {
  std::vector<uint8_t> rgba;
  // 765 is 3 * 255, the largest sum of three channels. Testing each sum catches a
  // multiply-and-shift division that is off by one for just a few values.
  for (int sum = 0; sum <= 765; ++sum) {
    // Fills red first, then green, then blue: a sum of 600 becomes 255, 255 and 90. The alpha of 7
    // must not enter the grey level.
    const int r = std::min(sum, 255), g = std::min(sum - r, 255), b = sum - r - g;
    rgba.insert(rgba.end(), {uint8_t(r), uint8_t(g), uint8_t(b), 7});
  }
  std::vector<uint8_t> grey(766);
  ConvertPixelRun(rgba.data(), PIXFMT_RGBA8888, grey.data(), PIXFMT_I8, 766);
  for (int sum = 0; sum <= 765; ++sum) ASSERT_EQ(grey[sum], sum / 3) << sum;
}

TEST(PixelConversion, ExamplesFromTheFormatRules) {
  // Grey survives the trip through RGB unchanged, since (90 + 90 + 90) / 3 = 90.
  uint8_t grey = 90, rgb[3] = {}, back = 0;
  ConvertPixelRun(&grey, PIXFMT_I8, rgb, PIXFMT_RGB888, 1);
  EXPECT_EQ(rgb[0], 90);
  EXPECT_EQ(rgb[1], 90);
  EXPECT_EQ(rgb[2], 90);
  ConvertPixelRun(rgb, PIXFMT_RGB888, &back, PIXFMT_I8, 1);
  EXPECT_EQ(back, 90);

  // The sum is 61, and 61 / 3 is cut to 20.
  const uint8_t dark[4] = {10, 20, 31, 255};
  uint8_t out = 0;
  ConvertPixelRun(dark, PIXFMT_RGBA8888, &out, PIXFMT_I8, 1);
  EXPECT_EQ(out, 20);
  // The sum with alpha is 7, and 7 >> 2 = 1: the quotient is cut, not rounded to 2.
  const uint8_t faint[4] = {1, 2, 2, 2};
  ConvertPixelRun(faint, PIXFMT_RGBA8888, &out, PIXFMT_INTENSITY8, 1);
  EXPECT_EQ(out, 1);

  const uint8_t half = 128;
  uint8_t rgba[4] = {};
  ConvertPixelRun(&half, PIXFMT_A8, rgba, PIXFMT_RGBA8888, 1);
  EXPECT_EQ((Rgba{rgba[0], rgba[1], rgba[2], rgba[3]}), (Rgba{255, 255, 255, 128}));
  ConvertPixelRun(&half, PIXFMT_ALPHA8, rgba, PIXFMT_RGBA8888, 1);
  EXPECT_EQ((Rgba{rgba[0], rgba[1], rgba[2], rgba[3]}), (Rgba{0, 0, 0, 128}));
}

// Neither side RGBA: the run goes through RGBA, also when it is longer than any internal chunk.
TEST(PixelConversion, TwoStepConversionSwapsBgrToRgbOverALongRun) {
  const int count = 1500;
  const auto bgr = RandomBytes(count * 3, 7);
  std::vector<uint8_t> rgb(count * 3 + 4, kGuard);
  ConvertPixelRun(bgr.data(), PIXFMT_BGR888, rgb.data(), PIXFMT_RGB888, count);
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(rgb[i * 3], bgr[i * 3 + 2]);
    ASSERT_EQ(rgb[i * 3 + 1], bgr[i * 3 + 1]);
    ASSERT_EQ(rgb[i * 3 + 2], bgr[i * 3]);
  }
  // The first byte after the 4500 bytes of output.
  EXPECT_EQ(rgb[count * 3], kGuard);

  std::vector<uint8_t> intensity(count);
  ConvertPixelRun(bgr.data(), PIXFMT_BGR888, intensity.data(), PIXFMT_INTENSITY8, count);
  for (int i = 0; i < count; ++i) {
    // BGR888 has no alpha, so the RGBA step in between supplies the 255. A pixel of 1, 2, 3 gives
    // (6 + 255) >> 2 = 65.
    ASSERT_EQ(intensity[i], (bgr[i * 3] + bgr[i * 3 + 1] + bgr[i * 3 + 2] + 255) >> 2);
  }
}

TEST(PixelConversion, SameFormatIsAByteCopyAndCountZeroWritesNothing) {
  const auto src = RandomBytes(40, 3);
  std::vector<uint8_t> dst(40, kGuard);
  // 13 pixels of 3 bytes take 39 of the 40 bytes, which leaves the last one as a guard.
  ConvertPixelRun(src.data(), PIXFMT_RGB888, dst.data(), PIXFMT_RGB888, 13);
  EXPECT_TRUE(std::equal(src.begin(), src.begin() + 39, dst.begin()));
  EXPECT_EQ(dst[39], kGuard);

  std::vector<uint8_t> untouched(16, kGuard);
  for (int from = 1; from <= 12; ++from) {
    // Tries each pair of formats, the equal ones included, since copying, expanding, packing and
    // the two-step way may each handle an empty run differently.
    for (int to = 1; to <= 12; ++to) ConvertPixelRun(src.data(), from, untouched.data(), to, 0);
  }
  EXPECT_EQ(untouched, std::vector<uint8_t>(16, kGuard));
}

TEST(PixelColour, LoadAndStoreFollowTheByteOrderOfEachFormat) {
  // A colour is 0xAARRGGBB as a number. The bytes are blue 0x11, green 0x22, red 0x33 and alpha
  // 0x44, so it reads 0x44332211.
  const uint8_t bgra[4] = {0x11, 0x22, 0x33, 0x44};
  const uint32_t colour = LoadPixelColour(bgra, PIXFMT_BGRA8888);
  EXPECT_EQ(colour, 0x44332211u);
  uint8_t rgba[4] = {};
  StorePixelColour(rgba, PIXFMT_RGBA8888, colour);
  EXPECT_EQ((Rgba{rgba[0], rgba[1], rgba[2], rgba[3]}), (Rgba{0x33, 0x22, 0x11, 0x44}));

  struct Case {
    int format;
    std::vector<uint8_t> stored;  // 0x80C0A060 stored
    uint32_t loaded;              // those bytes loaded again
  };
  // Storing loses what a format cannot hold, so the loaded colour may differ from 0x80C0A060. For
  // I8 the sum is 192 + 160 + 96 = 448, and 448 / 3 = 149 = 0x95 in each channel with full alpha.
  // A8 keeps the alpha 0x80 and loads as white.
  const Case cases[] = {
      {PIXFMT_I8, {(0xC0 + 0xA0 + 0x60) / 3}, 0xFF959595},
      {PIXFMT_A8, {0x80}, 0x80FFFFFF},
      {PIXFMT_BGR888, {0x60, 0xA0, 0xC0}, 0xFFC0A060},
      {PIXFMT_RGB888, {0xC0, 0xA0, 0x60}, 0xFFC0A060},
      {PIXFMT_BGRA8888, {0x60, 0xA0, 0xC0, 0x80}, 0x80C0A060},
      {PIXFMT_RGBA8888, {0xC0, 0xA0, 0x60, 0x80}, 0x80C0A060},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // One byte more than the format needs, to show that the store stops at the end of the pixel.
    std::vector<uint8_t> pixel(c.stored.size() + 1, kGuard);
    StorePixelColour(pixel.data(), c.format, 0x80C0A060);
    EXPECT_EQ(std::vector<uint8_t>(pixel.begin(), pixel.end() - 1), c.stored);
    EXPECT_EQ(pixel.back(), kGuard);
    EXPECT_EQ(LoadPixelColour(pixel.data(), c.format), c.loaded);
  }
}

TEST(PixelColour, SingleChannelFormatsLoadZeroAndIgnoreStores) {
  // The loop relies on these format numbers being consecutive. ConvertPixelRun does convert these
  // formats, but the single-colour functions do not: a load gives 0 and a store leaves the 200 in
  // place.
  for (int format = PIXFMT_RED8; format <= PIXFMT_LUMINANCE8; ++format) {
    uint8_t pixel = 200;
    EXPECT_EQ(LoadPixelColour(&pixel, format), 0u) << format;
    StorePixelColour(&pixel, format, 0xFFFFFFFF);
    EXPECT_EQ(pixel, 200) << format;
  }
}

}  // namespace
