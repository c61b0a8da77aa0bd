/*
 * Checks ConvertSampleRun, which turns a run of sample frames from one format into another, and
 * the tables of bytes and channels per format. The table of cases goes through convert, which
 * sizes the target from the byte table and answers what was written, with le16 and be16 spelling
 * out 16-bit data in either byte order. Formats outside the tables are passed straight to
 * ConvertSampleRun, since convert would index the tables with them.
 */
#include "audio/sample_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/audio_sample_format.h"
#include "core/exceptions.h"

namespace {

// from must have a size in the table: the 0 of AUDIOFMT_NONE would divide by zero. The 0xEE fill
// makes target bytes that the conversion leaves unwritten show up as a mismatch.
std::vector<uint8_t> convert(const std::vector<uint8_t>& src, int32_t from, int32_t to) {
  const int32_t frames = static_cast<int32_t>(src.size()) / AUDIOFMT_BYTES[from];
  std::vector<uint8_t> dst(static_cast<size_t>(frames) * AUDIOFMT_BYTES[to], 0xEE);
  ConvertSampleRun(src.data(), from, dst.data(), to, frames);
  return dst;
}

std::vector<uint8_t> le16(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  return out;
}

std::vector<uint8_t> be16(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
  }
  return out;
}

}  // namespace

TEST(SampleFormats, Tables) {
  // The sizes are per frame, not per sample, so 16-bit stereo counts 4 and 8-bit stereo 2.
  EXPECT_EQ(std::vector<int>(std::begin(AUDIOFMT_BYTES), std::end(AUDIOFMT_BYTES)),
            (std::vector<int>{0, 1, 2, 2, 2, 4, 4}));
  EXPECT_EQ(std::vector<int>(std::begin(AUDIOFMT_CHANNELS), std::end(AUDIOFMT_CHANNELS)),
            (std::vector<int>{0, 1, 1, 1, 2, 2, 2}));
}

struct ConversionCase {
  const char* name;
  int32_t from;
  std::vector<uint8_t> src;
  int32_t to;
  std::vector<uint8_t> expected;
};

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, GivesTheExpectedBytes) {
  const auto& c = GetParam();
  EXPECT_EQ(convert(c.src, c.from, c.to), c.expected) << c.name;
}

// A byte u stands for the 16-bit value u * 257 - 32768, so 128 gives 32896 - 32768 = 128 and 255
// gives 32767; going back, 0 gives 32768 / 257 = 127 with the fraction dropped. Down-mixing halves
// the sum and drops the fraction towards zero: -1 and 0 give 0, where a shift would give -1, and 3
// and 4 give 3. The u8 pair 0 and 255 sums to -1, halves to 0 and so ends as 127.
INSTANTIATE_TEST_SUITE_P(
    Cases, Conversion,
    ::testing::Values(
        ConversionCase{"u8 to stereo le",
                       AUDIOFMT_MONO_U8,
                       {0, 128, 255},
                       AUDIOFMT_STEREO_S16_LE,
                       le16({-32768, -32768, 128, 128, 32767, 32767})},
        ConversionCase{"down-mix truncates", AUDIOFMT_STEREO_S16_LE, le16({1, 0, -1, 0, 3, 4}),
                       AUDIOFMT_MONO_S16_LE, le16({0, 0, 3})},
        ConversionCase{"down-mix of the pivot", AUDIOFMT_STEREO_S16_BE,
                       be16({-32768, -32767, 32767, 32767}), AUDIOFMT_MONO_S16_BE,
                       be16({-32767, 32767})},
        ConversionCase{"be to le swaps", AUDIOFMT_MONO_S16_BE, be16({0x1234, -2, 300}),
                       AUDIOFMT_MONO_S16_LE, le16({0x1234, -2, 300})},
        ConversionCase{"le stereo to be stereo", AUDIOFMT_STEREO_S16_LE, le16({0x0102, -0x0304}),
                       AUDIOFMT_STEREO_S16_BE, be16({0x0102, -0x0304})},
        ConversionCase{"to unsigned 8-bit",
                       AUDIOFMT_STEREO_S16_LE,
                       le16({-32768, 0, 32767, 257}),
                       AUDIOFMT_STEREO_U8,
                       {0, 127, 255, 128}},
        ConversionCase{"stereo u8 to mono u8",
                       AUDIOFMT_STEREO_U8,
                       {0, 255, 10, 10},
                       AUDIOFMT_MONO_U8,
                       {127, 10}},
        ConversionCase{"mono le to stereo u8",
                       AUDIOFMT_MONO_S16_LE,
                       le16({-32768, 32767}),
                       AUDIOFMT_STEREO_U8,
                       {0, 0, 255, 255}},
        ConversionCase{"same format copies",
                       AUDIOFMT_STEREO_U8,
                       {1, 2, 3, 4},
                       AUDIOFMT_STEREO_U8,
                       {1, 2, 3, 4}}),
    [](const auto& param_info) {
      // GoogleTest takes only letters, digits and underscores in these names, so "down-mix
      // truncates" becomes down_mix_truncates.
      std::string name = param_info.param.name;
      for (char& ch : name)
        if (ch == ' ' || ch == '-') ch = '_';
      return name;
    });

TEST(Conversion, UnsignedBytesSurviveARoundTripThroughThePivot) {
  std::vector<uint8_t> bytes;
  for (int u = 0; u < 256; ++u) bytes.push_back(static_cast<uint8_t>(u));
  // Each byte becomes two equal 16-bit values, whose mean is that value again, so the down-mix on
  // the way back loses nothing.
  const auto pivot = convert(bytes, AUDIOFMT_MONO_U8, AUDIOFMT_STEREO_S16_BE);
  EXPECT_EQ(convert(pivot, AUDIOFMT_STEREO_S16_BE, AUDIOFMT_MONO_U8), bytes);
  EXPECT_EQ(convert(bytes, AUDIOFMT_MONO_U8, AUDIOFMT_STEREO_U8).size(), 512u);
}

TEST(Conversion, FormatToItselfCopiesEvenWithoutFrames) {
  uint8_t src[4] = {1, 2, 3, 4};
  uint8_t dst[4] = {9, 9, 9, 9};
  // AUDIOFMT_NONE has 0 bytes per frame, so four frames of it copy nothing and the 9 stays.
  ConvertSampleRun(src, AUDIOFMT_NONE, dst, AUDIOFMT_NONE, 4);
  EXPECT_EQ(dst[0], 9);
  ConvertSampleRun(src, AUDIOFMT_MONO_S16_LE, dst, AUDIOFMT_MONO_S16_LE, 2);
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 4), std::vector<uint8_t>(src, src + 4));
}

TEST(Conversion, FormatsOutsideTheTableRaise) {
  uint8_t src[16] = {};
  uint8_t dst[16] = {};
  // The pair 9 and 9 shows that equal formats are not enough for a plain copy: the format must be
  // in the table too.
  const std::pair<int32_t, int32_t> cases[] = {{AUDIOFMT_NONE, AUDIOFMT_MONO_U8},
                                               {AUDIOFMT_MONO_U8, AUDIOFMT_NONE},
                                               {7, AUDIOFMT_STEREO_S16_BE},
                                               {AUDIOFMT_STEREO_S16_BE, -1},
                                               {9, 9},
                                               {AUDIOFMT_NONE, AUDIOFMT_STEREO_S16_BE}};
  for (auto [from, to] : cases) {
    try {
      ConvertSampleRun(src, from, dst, to, 2);
      ADD_FAILURE() << from << " -> " << to;
    } catch (const TRuntimeException& e) {
      EXPECT_EQ(e.Message(), Str("Unimplemented sample format conversion"));
    }
  }
}
