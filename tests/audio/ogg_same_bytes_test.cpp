// Ogg Vorbis decodes to the same bytes on every system the engine is built for: each file below,
// as a game gets it from the engine (loaded whole and streamed as music), must give the frames
// whose digest the table holds, in the Linux build and in the Windows build alike. The files are
// the game's sounds, which the build encodes, the fuzz seeds, and files encoded here as the other
// audio tests make theirs; the table holds each file's own digest too, so that a difference in
// what the encoder wrote is told apart from one in what the decoder made of it.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/audio_sample_loader.h"
#include "audio/modules.h"
#include "audio/ogg_music_decoder.h"
#include "ogg_test_support.h"
#include "tests/support/engine_path.h"
#include "tests/support/program_folder.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// 64-bit FNV-1a: enough to tell any two decodes apart that differ.
uint64_t Digest(const uint8_t* bytes, size_t count) {
  uint64_t hash = 0xCBF29CE484222325u;
  for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3u;
  return hash;
}

struct TBytes {
  int64_t fileBytes = 0;
  uint64_t fileDigest = 0;
  int channels = 0;
  int rate = 0;
  int64_t frames = 0;
  uint64_t digest = 0;

  bool operator==(const TBytes&) const = default;
};

// The row of the table that the file has here.
std::string Row(const TBytes& b) {
  char text[200];
  std::snprintf(text, sizeof text,
                "{%" PRId64 ", 0x%016" PRIX64 "u, %d, %d, %" PRId64 ", 0x%016" PRIX64 "u}",
                b.fileBytes, b.fileDigest, b.channels, b.rate, b.frames, b.digest);
  return text;
}

// What the file holds, and what the engine's loader makes of it. The frames streamed as music
// must be the very frames loaded whole.
TBytes BytesOf(const fs::path& file) {
  InitOggLoaderModule();
  TBytes b;
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> encoded(std::istreambuf_iterator<char>(in), {});
  b.fileBytes = static_cast<int64_t>(encoded.size());
  b.fileDigest = Digest(encoded.data(), encoded.size());
  const TString url = StringFromBytes(EnginePath(file));

  const TRef<TAudioSample> sample = LoadAudioSampleFrom(url);
  if (!sample) {
    ADD_FAILURE() << file << " does not load";
    return b;
  }
  b.channels = sample->sampleFormat == AUDIOFMT_STEREO_S16_LE ? 2 : 1;
  b.rate = sample->sampleRate;
  b.frames = sample->frameCount;
  const size_t bytes = static_cast<size_t>(b.frames) * 2 * static_cast<size_t>(b.channels);
  b.digest = Digest(sample->pcm, bytes);

  std::string why;
  const auto decoder = sonvra::open_ogg_music(BoxString(url), why);
  if (!decoder) {
    ADD_FAILURE() << file << " does not open as music: " << why;
    return b;
  }
  std::vector<uint8_t> streamed;
  std::vector<int16_t> frames(static_cast<size_t>(4096 * decoder->channels));
  int n = 0;
  while ((n = decoder->read(frames.data(), 4096)) > 0) {
    const auto* at = reinterpret_cast<const uint8_t*>(frames.data());
    streamed.insert(streamed.end(), at, at + n * 2 * decoder->channels);
  }
  EXPECT_EQ(n, 0) << file << " fails part of the way through as music";
  EXPECT_EQ(decoder->channels, b.channels) << file;
  EXPECT_EQ(decoder->rate, b.rate) << file;
  EXPECT_TRUE(streamed.size() == bytes && Digest(streamed.data(), bytes) == b.digest)
      << file << " streams " << streamed.size() << " bytes other than the " << bytes << " it loads";
  return b;
}

void ExpectBytes(const std::string& name, const fs::path& file, const TBytes& expected) {
  const TBytes got = BytesOf(file);
  EXPECT_EQ(got, expected) << name
                           << (got.fileDigest != expected.fileDigest
                                   ? " was encoded to other bytes than the table's"
                                   : " decodes to other frames than the table's")
                           << "; its row here is " << Row(got)
                           << " (to be taken only when the file or the decoder changed on purpose)";
}

struct TFileRow {
  const char* name;
  TBytes bytes;
};

TEST(OggSameBytes, TheGameSoundsAndTheFuzzSeedsDecodeToTheTablesFrames) {
  const TFileRow game[] = {
      {"1.ogg", {5230, 0x89AE6E5295B3CD56u, 1, 44100, 7056, 0x8906663E01DCF569u}},
      {"2.ogg", {10673, 0xD7ACCE31DF93C910u, 1, 44100, 11466, 0xFCF68D00E8ED7BA5u}},
      {"m.ogg", {494122, 0x6BC7A7E44FDE50F2u, 2, 44100, 1209600, 0xA57ACE26E1405D14u}},
  };
  for (const TFileRow& row : game) ExpectBytes(row.name, ThisProgramFolder() / row.name, row.bytes);
  const TFileRow seeds[] = {
      {"mono8k.ogg", {2432, 0x8AAF74024A08810Cu, 1, 8000, 300, 0xC2AD75581F1BA975u}},
      {"stereo11k.ogg", {2907, 0xB4C5888303428247u, 2, 11025, 400, 0x66CA2ECDB741C478u}},
      {"chained.ogg", {5339, 0xB69EBB942954EA9Cu, 1, 8000, 300, 0xC2AD75581F1BA975u}},
  };
  for (const TFileRow& row : seeds)
    ExpectBytes(row.name, fs::path(OGG_SEEDS_DIR) / row.name, row.bytes);
}

TEST(OggSameBytes, FilesEncodedAsTheAudioTestsMakeThemDecodeToTheTablesFrames) {
  struct TEncoding {
    int frames;
    int channels;
    int rate;
    int quality;
  };
  struct TMadeRow {
    TEncoding encoding;
    TBytes bytes;
  };
  const TMadeRow made[] = {
      {{30001, 1, 22050, 3}, {9869, 0x54122DDFD8F7B2E7u, 1, 22050, 30001, 0xF9F69699593C8865u}},
      {{44100, 2, 44100, 3}, {18306, 0xD1F309B2B2140F1Eu, 2, 44100, 44100, 0xB4C0A4204F527EE8u}},
      {{3000, 1, 8000, 3}, {3586, 0xBFA34A5A079FAC51u, 1, 8000, 3000, 0x7F9DABB8129AFB1Fu}},
      {{20000, 1, 8000, -1}, {4780, 0xDBABCCA92B1A397Du, 1, 8000, 20000, 0x571A29AF5FEFE679u}},
      {{20000, 2, 22050, 0}, {7860, 0x87CFB9E5DDA568CEu, 2, 22050, 20000, 0xBA1FE28B2189C966u}},
      {{20000, 1, 48000, 5}, {8477, 0x9930950F315BDDCEu, 1, 48000, 20000, 0x4A3850255EABC619u}},
      {{20000, 2, 96000, 10}, {21581, 0x8D4B61AD082BC201u, 2, 96000, 20000, 0x9A38107D1D819D4Bu}},
  };
  const TTempFolder temp("ogg_same_bytes");
  for (const TMadeRow& row : made) {
    const TEncoding& e = row.encoding;
    const std::string name = std::to_string(e.frames) + " frames of " + std::to_string(e.channels) +
                             " channel(s) at " + std::to_string(e.rate) + " Hz, quality " +
                             std::to_string(e.quality);
    const std::string file = temp.File("made.ogg");
    ASSERT_TRUE(oggtest::encode(file, e.frames, e.channels, e.rate, 1, e.quality)) << name;
    ExpectBytes(name, SystemPath(file), row.bytes);
  }
}

}  // namespace
