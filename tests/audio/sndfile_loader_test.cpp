/*
 * Checks the loader that decodes WAV, AIFF and FLAC into 8-bit or 16-bit samples. Most tests write
 * a file with libsndfile into a temporary folder, read its bytes back and pass them to load, which
 * wraps them in a bank stream for TryLoad. Null means that the bytes are not the loader's or
 * cannot be used, while TStreamFormatException refuses a file with a reason. The last test goes
 * through LoadAudioSampleFrom, where a damaged file gives null and a message on stderr.
 */
#include "audio/sndfile_loader.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/modules.h"
#include "core/bank.h"
#include "core/bank_stream.h"
#include "core/stream.h"
#include "ogg_test_support.h"

using namespace oggtest;

namespace {

// Writes frames of interleaved 32-bit values (full scale) through libsndfile into a file of the
// given format and answers its bytes.
std::vector<uint8_t> make_file(const std::string& path, int format, int channels, int rate,
                               const std::vector<int>& samples) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return {};
  // libsndfile counts frames here, so the number of values is divided by the channels. Formats
  // narrower than 32 bits keep the top bits of each value.
  sf_writef_int(file, samples.data(), static_cast<sf_count_t>(samples.size()) / channels);
  // Closing finishes the header and flushes the data, so the file is read back only afterwards.
  sf_close(file);
  return read_file(path);
}

// Values whose top 16 bits are v for v across the whole 16-bit range, so that every depth of 16
// bits or more holds them exactly and 8-bit depths hold their top byte.
std::vector<int> ramp(int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) {
    // Spreads i over -32768 to 32767: with a count of 100, i = 1 gives -32768 + 65535 / 99 =
    // -32107 and i = 99 gives 32767. The product is 64-bit because i * 65535 leaves the int range
    // above i = 32768, and the max keeps a count of 1 from dividing by zero.
    const int v = -32768 + static_cast<int>((int64_t{i} * 65535) / std::max(count - 1, 1));
    out.push_back(static_cast<int>(static_cast<uint32_t>(v) << 16));
  }
  return out;
}

class SndFileLoader : public testing::Test {
 protected:
  void SetUp() override { folder = temp.File(""); }
  // Puts the bytes offset places into the bank and starts the stream there, so a loader that
  // counted positions from the start of the bank, not from where the stream stands, would fail.
  TRef<TAudioSample> load(const std::vector<uint8_t>& bytes, int32_t offset = 0) {
    auto bank = TBank::Allocate(static_cast<int32_t>(bytes.size()) + offset);
    std::copy(bytes.begin(), bytes.end(), bank->BufferAddress() + offset);
    auto stream = OpenBankStream(bank);
    stream->SeekTo(offset);
    return loader->TryLoad(stream);
  }
  TTempFolder temp{"audio"};
  std::string folder;
  TRef<TAudioSampleLoaderSndFile> loader = MakeRef<TAudioSampleLoaderSndFile>();
};

struct Case {
  const char* name;
  int format;
  int channels;
  // True for files of 8-bit samples, which are expected as unsigned bytes even from signed AIFF;
  // deeper files are expected as 16-bit little-endian, whatever their own depth and byte order.
  bool eight;
};

TEST_F(SndFileLoader, EveryDepthAndContainerDecodesExactly) {
  const Case cases[] = {
      {"wav_u8_mono", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, true},
      {"wav_u8_stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, true},
      {"wav_16_mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, false},
      {"wav_16_stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, false},
      {"wav_24_stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, false},
      {"wav_32_mono", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1, false},
      {"wav_32_stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2, false},
      {"wavex_16_stereo", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 2, false},
      {"aiff_s8_mono", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 1, true},
      {"aiff_16_stereo", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, false},
      {"aiff_24_mono", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 1, false},
      {"flac_16_stereo", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, false},
      {"flac_24_mono", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1, false},
  };
  for (const Case& c : cases) {
    const int frames = 70000;  // more than one piece of the loader
    const std::vector<int> values = ramp(frames * c.channels);
    const auto bytes = make_file(folder + c.name, c.format, c.channels, 22050, values);
    ASSERT_FALSE(bytes.empty()) << c.name;
    for (const int32_t offset : {0, 5}) {
      const auto sample = load(bytes, offset);
      ASSERT_NE(sample, nullptr) << c.name;
      EXPECT_EQ(sample->frameCount, frames) << c.name;
      EXPECT_EQ(sample->sampleRate, 22050) << c.name;
      const int32_t expected_format =
          c.eight ? (c.channels == 1 ? AUDIOFMT_MONO_U8 : AUDIOFMT_STEREO_U8)
                  : (c.channels == 1 ? AUDIOFMT_MONO_S16_LE : AUDIOFMT_STEREO_S16_LE);
      ASSERT_EQ(sample->sampleFormat, expected_format) << c.name;
      size_t wrong = 0;
      for (size_t i = 0; i < values.size(); ++i) {
        const int v = values[i] >> 16;
        if (c.eight) {
          // The top byte moves from signed to unsigned: -32768 gives -128 + 128 = 0 and 32767
          // gives 127 + 128 = 255.
          wrong += sample->pcm[i] != static_cast<uint8_t>((v >> 8) + 128);
        } else {
          const auto got = static_cast<int16_t>(sample->pcm[2 * i] | (sample->pcm[2 * i + 1] << 8));
          wrong += got != v;
        }
      }
      EXPECT_EQ(wrong, 0u) << c.name << " at offset " << offset;
    }
  }
}

TEST_F(SndFileLoader, FloatsScaleToSixteenBitsAndClipBeyondFullScale) {
  SF_INFO info{};
  info.channels = 1;
  info.samplerate = 44100;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  const std::string path = folder + "float.wav";
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  const float values[] = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 3.0f, -3.0f};
  sf_writef_float(file, values, 7);
  sf_close(file);
  const auto sample = load(read_file(path));
  ASSERT_NE(sample, nullptr);
  ASSERT_EQ(sample->frameCount, 7);
  ASSERT_EQ(sample->sampleFormat, AUDIOFMT_MONO_S16_LE);
  const auto* s = reinterpret_cast<const int16_t*>(sample->pcm);
  EXPECT_EQ(s[0], 0);
  // Full scale maps to 32767, so 0.5 lands on 16383.5 and the tolerance of 1 accepts either
  // rounding. Below, -3.0 has to stop at -32767 as -1.0 does, not at -32768.
  EXPECT_NEAR(s[1], 16384, 1);
  EXPECT_NEAR(s[2], -16384, 1);
  EXPECT_EQ(s[3], 32767);
  EXPECT_EQ(s[4], -32767);
  EXPECT_EQ(s[5], 32767);  // clipped, not wrapped to a negative value
  EXPECT_EQ(s[6], -32767);
}

TEST_F(SndFileLoader, OggAndForeignBytesAreNotItsOwn) {
  ASSERT_TRUE(encode(folder + "a.ogg", 4000, 2, 22050));
  EXPECT_EQ(load(read_file(folder + "a.ogg")), nullptr);
  EXPECT_EQ(load({}), nullptr);
  EXPECT_EQ(load(std::vector<uint8_t>(1000, 0x55)), nullptr);
  // libsndfile wrote this AU file itself, so null here shows the loader keeping to its own formats
  // rather than taking whatever the library can read.
  const auto au = make_file(folder + "a.au", SF_FORMAT_AU | SF_FORMAT_PCM_16, 1, 8000, ramp(100));
  ASSERT_FALSE(au.empty());
  EXPECT_EQ(load(au), nullptr);
}

TEST_F(SndFileLoader, DamagedFilesGiveNullOrTheirWholeFramesNeverACrash) {
  const auto good =
      make_file(folder + "g.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 8000, ramp(2 * 1000));
  ASSERT_FALSE(good.empty());
  // Cut anywhere: null, or the frames that are there.
  for (size_t cut = 0; cut < good.size(); cut += 37) {
    const std::vector<uint8_t> part(good.begin(), good.begin() + static_cast<ptrdiff_t>(cut));
    TRef<TAudioSample> sample;
    try {
      sample = load(part);
    } catch (const TStreamFormatException&) {
      continue;
    }
    if (sample) {
      // The header takes 44 bytes and a 16-bit stereo frame 4: a cut at 74 leaves 30 bytes of
      // data, so at most 7 whole frames.
      EXPECT_LE(sample->frameCount, static_cast<int32_t>((cut - 44) / 4)) << cut;
    }
  }
  // A data chunk claiming far more than the file holds allocates nothing for the claim.
  auto huge = good;
  // Bytes 40 to 43 hold the data chunk's size, low byte first, so it now claims 0x7FFFFFFF bytes
  // where 4000 follow.
  huge[40] = huge[41] = huge[42] = 0xFF;
  huge[43] = 0x7F;
  const auto sample = load(huge);
  if (sample) {
    EXPECT_EQ(sample->frameCount, 1000);
  }

  const auto flac =
      make_file(folder + "g.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 8000, ramp(20000));
  ASSERT_FALSE(flac.empty());
  auto broken = flac;
  // The first half stays as written, so the file still starts as valid FLAC and the damage is met
  // only past the middle.
  for (size_t i = flac.size() / 2; i < flac.size(); i += 7) broken[i] ^= 0x5A;
  TRef<TAudioSample> decoded;
  EXPECT_NO_THROW(decoded = load(broken));
  if (decoded) {
    EXPECT_LE(decoded->frameCount, 20000);
  }
}

TEST_F(SndFileLoader, ChannelCountsAndRatesOutsideTheMixersAreRefusedWithAReason) {
  const auto three =
      make_file(folder + "3.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, 8000, ramp(300));
  ASSERT_FALSE(three.empty());
  try {
    load(three);
    ADD_FAILURE() << "three channels loaded";
  } catch (const TStreamFormatException& refused) {
    EXPECT_NE(StringToBytes(refused.Message()).find("3 channels"), std::string::npos);
  }
  // One channel is acceptable, as the tests above show, so it is the rate of 500 that gets
  // refused.
  const auto slow =
      make_file(folder + "slow.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 500, ramp(300));
  ASSERT_FALSE(slow.empty());
  EXPECT_THROW(load(slow), TStreamFormatException);
}

TEST_F(SndFileLoader, LoadingByNameFindsWavFlacAndAiffAndNamesADamagedFile) {
  InitOggLoaderModule();
  InitSndFileLoaderModule();
  for (const char* name : {"n.wav", "n.flac", "n.aiff", "n.ogg"}) {
    const std::string path = folder + name;
    if (std::string(name) == "n.ogg") {
      ASSERT_TRUE(encode(path, 3000, 1, 8000));
    } else {
      const int major = std::string(name) == "n.wav"    ? SF_FORMAT_WAV
                        : std::string(name) == "n.flac" ? SF_FORMAT_FLAC
                                                        : SF_FORMAT_AIFF;
      ASSERT_FALSE(make_file(path, major | SF_FORMAT_PCM_16, 1, 8000, ramp(3000)).empty());
    }
    const auto sample = LoadAudioSampleFrom(StringFromBytes(path));
    ASSERT_NE(sample, nullptr) << name;
    // Vorbis codes whole blocks, yet the end position stored in the stream trims the decode to the
    // 3000 frames encoded, so the Ogg file meets the same exact count.
    EXPECT_EQ(sample->frameCount, 3000) << name;
  }
  const std::string bad = folder + "bad.wav";
  // The file breaks off right after the id of its fmt chunk: enough to look like a WAV file, but
  // with no format to decode by.
  write_file(bad, {'R', 'I', 'F', 'F', 9, 9, 9, 9, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  testing::internal::CaptureStderr();
  const auto sample = LoadAudioSampleFrom(StringFromBytes(bad));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(sample, nullptr);
  EXPECT_NE(said.find(bad), std::string::npos) << said;
}

}  // namespace
