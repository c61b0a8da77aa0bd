/*
 * Decodes the game's Ogg Vorbis files and measures their samples: shape, length, loudness, peak
 * and, for the music, the join between its end and its start. Decoding yields one interleaved
 * 16-bit array, in which channel c of frame i is at i * channels + c. The last test runs the sound
 * generator as a child process and compares its files byte for byte with those in the sound
 * directory.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Decoded {
  int channels = 0;
  long rate = 0;
  std::vector<int16_t> samples;  // interleaved

  // Channels is 0 when the file did not open, so callers must check the decode before asking for
  // frames.
  size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
};

Decoded Decode(const std::string& path) {
  Decoded result;
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) {
    ADD_FAILURE() << path << " does not open as Ogg Vorbis";
    return result;
  }
  const vorbis_info* info = ov_info(&file, -1);
  result.channels = info->channels;
  result.rate = info->rate;
  char buffer[8192];
  int section = 0;
  long got;
  // The arguments ask for little-endian, 16-bit, signed samples. The result is a byte count, hence
  // got / 2 samples; 0 means the end and a negative value an error, which the check after the loop
  // tells apart.
  while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
    const int16_t* values = reinterpret_cast<const int16_t*>(buffer);
    result.samples.insert(result.samples.end(), values, values + got / 2);
  }
  EXPECT_EQ(got, 0) << path << " fails to decode";
  // The library counts samples per channel, which is why this is compared with frames and not with
  // the array's size.
  EXPECT_EQ(ov_pcm_total(&file, -1), static_cast<ogg_int64_t>(result.Frames())) << path;
  ov_clear(&file);
  return result;
}

// Level relative to full scale: a constant 3276.8 would give -20 dB. Taking 10 times the logarithm
// of the mean square spares the square root. Samples must not be empty, and pure silence gives
// minus infinity, which fails a lower limit.
double RmsDecibels(const std::vector<int16_t>& samples) {
  double sum = 0.0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  return 10.0 * std::log10(sum / static_cast<double>(samples.size()) / (32768.0 * 32768.0));
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(GameSounds, DecodeWithTheExpectedShapeAndAreAudible) {
  struct Expected {
    const char* name;
    int channels;
    double minSeconds;
    double maxSeconds;
  };
  const Expected files[] = {
      {"1.ogg", 1, 0.05, 0.5}, {"2.ogg", 1, 0.1, 0.6}, {"m.ogg", 2, 10.0, 30.0}};
  for (const Expected& expected : files) {
    const Decoded sound = Decode(std::string(GAME_SOUND_DIR) + "/" + expected.name);
    ASSERT_FALSE(sound.samples.empty()) << expected.name;
    EXPECT_EQ(sound.channels, expected.channels) << expected.name;
    EXPECT_EQ(sound.rate, 44100) << expected.name;
    const double seconds = static_cast<double>(sound.Frames()) / 44100.0;
    EXPECT_GE(seconds, expected.minSeconds) << expected.name;
    EXPECT_LE(seconds, expected.maxSeconds) << expected.name;
    // -30 dB corresponds to an RMS value of about 1036 out of 32768.
    EXPECT_GT(RmsDecibels(sound.samples), -30.0) << expected.name;
    int peak = 0;
    for (int16_t s : sound.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32000) << expected.name << " clips";
  }
}

// Played as a loop, the last frame runs straight into the first: the jump there must be no
// larger than the ordinary steps between neighbouring frames.
TEST(GameSounds, MusicJoinsWithoutASeam) {
  const Decoded music = Decode(std::string(GAME_SOUND_DIR) + "/m.ogg");
  // Has to hold before Frames() divides by the channel count and the loops below index two
  // channels.
  ASSERT_EQ(music.channels, 2);
  const size_t frames = music.Frames();
  std::vector<int> steps;
  for (size_t i = 0; i + 1 < frames; ++i) {
    for (size_t c = 0; c < 2; ++c) {
      steps.push_back(std::abs(music.samples[2 * (i + 1) + c] - music.samples[2 * i + c]));
    }
  }
  // Puts the 99th percentile step in its sorted place without sorting the rest. The largest
  // hundredth is left out, so a few sharp jumps cannot raise the limit for the seam.
  std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
  const int ordinary = steps[steps.size() * 99 / 100];
  for (size_t c = 0; c < 2; ++c) {
    const int seam = std::abs(music.samples[c] - music.samples[2 * (frames - 1) + c]);
    EXPECT_LE(seam, ordinary) << "channel " << c;
  }
}

TEST(GameSounds, GenerationIsRepeatableAndReportsAnUnwritableDirectory) {
  // Outlives the folder object: the second run is pointed below a path whose TTempFolder has
  // already been destroyed, and has to report that it cannot create its output.
  fs::path dir;
  {
    const TTempFolder folder("game_sounds_test");
    dir = folder.Path();
    const ChildResult r = RunChild(SOUND_GENERATOR, {dir.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char* name : {"1.ogg", "2.ogg", "m.ogg"}) {
      EXPECT_EQ(ReadBytes(dir / name), ReadBytes(fs::path(GAME_SOUND_DIR) / name)) << name;
    }
  }

  const ChildResult r = RunChild(SOUND_GENERATOR, {(dir / "absent").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("cannot create"), std::string::npos) << r.err;
}

}  // namespace
