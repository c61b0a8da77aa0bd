#include "audio/music_stream.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <cstring>

#include "audio/audio_driver.h"
#include "audio/audio_sample_loader.h"
#include "audio/mixer/music_feed.h"
#include "audio/modules.h"
#include "audio/sonvra_channel.h"
#include "disk_output_support.h"
#include "ogg_test_support.h"
#include "output_test_support.h"
#include "tests/support/own_process.h"

namespace {

// One side of a stereo capture.
std::vector<int16_t> side(const std::vector<int16_t>& stereo, int which) {
  std::vector<int16_t> out;
  for (size_t i = static_cast<size_t>(which); i < stereo.size(); i += 2) out.push_back(stereo[i]);
  return out;
}

size_t first_sound(const std::vector<int16_t>& v, size_t from = 0) {
  while (from < v.size() && v[from] == 0) ++from;
  return from;
}

// Frames of v from at on that equal expected from its start.
size_t matching(const std::vector<int16_t>& v, size_t at, const std::vector<int16_t>& expected) {
  size_t n = 0;
  while (at + n < v.size() && n < expected.size() && v[at + n] == expected[n]) ++n;
  return n;
}

// A mono Ogg file of frames frames; each serial number gives a link of its own when files are
// joined into a chain.
std::vector<uint8_t> mono_ogg(const std::string& folder, int frames, int serial) {
  const std::string path = folder + "part" + std::to_string(serial) + ".ogg";
  EXPECT_TRUE(oggtest::encode(path, frames, 1, 44100, serial, serial + 1));
  return oggtest::read_file(path);
}

// The frames of a mono sound file loaded whole.
std::vector<int16_t> whole_frames(const std::string& path) {
  const TRef<TAudioSample> sample = LoadAudioSampleFrom(StringFromBytes(path));
  EXPECT_NE(sample, nullptr);
  if (!sample) return {};
  std::vector<int16_t> out(static_cast<size_t>(sample->frameCount));
  std::memcpy(out.data(), sample->pcm, out.size() * 2);
  return out;
}

TRef<TSound> sound_of(const std::vector<int16_t>& frames, int32_t flags) {
  TRef<TAudioSample> sample =
      AllocAudioSample(static_cast<int32_t>(frames.size()), 44100, AUDIOFMT_MONO_S16_LE);
  std::memcpy(sample->pcm, frames.data(), frames.size() * 2);
  return LoadSoundFile(sample, flags);
}

// SDL's disk audio driver plays into a file, which the test then reads, slowed down
// (disk_output_support.h says why). The real output is only reached in a process that has not
// switched to the headless one.
class MusicOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    folder = temp.File("");
    InitSonvraDriverModule();
    InitOggLoaderModule();
    InitSndFileLoaderModule();
  }
  // Closes the device, so that the file is whole, and reads it.
  std::vector<int16_t> captured() {
    ShutdownAudioDriver();
    return outtest::as_samples(oggtest::read_file(disk.Capture()));
  }

  TTempFolder temp{"audio"};
  disktest::TSlowDiskOutput disk{temp.Path()};
  std::string folder;
};

struct Comparison {
  const char* name;
  bool looped;
  bool chained;
  bool wav = false;
};

// An 8-bit WAV file of frames frames of the test music, which the loader keeps at 8 bits and the
// stream gives as 16.
void write_wav8(const std::string& path, int frames) {
  const auto pcm = oggtest::test_pcm(frames, 1, 44100);
  std::vector<int16_t> values(pcm.size() / 2);
  std::memcpy(values.data(), pcm.data(), pcm.size());
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  sf_writef_short(file, values.data(), frames);
  sf_close(file);
}

class StreamedAgainstWhole : public MusicOnDisk, public testing::WithParamInterface<Comparison> {};

// The same music loaded whole plays on the left only and streamed on the right only, both at
// 0.8 volume and 1.25 speed, so that positions fall between frames: the two sides agree sample
// for sample, across the loop point and the boundary of a chain.
TEST_P(StreamedAgainstWhole, SidesAgreeSampleForSample) {
  owntest::InOwnProcess([&] {
    ASSERT_EQ(SelectAudioDriver(Str("Sonvra Multimedia")), 1);
    const Comparison c = GetParam();
    const std::string path = folder + (c.wav ? "music.wav" : "music.ogg");
    std::vector<int16_t> reference;
    TRef<TSound> whole;
    if (c.wav) {
      write_wav8(path, 5000);
      const TRef<TAudioSample> sample = LoadAudioSampleFrom(StringFromBytes(path));
      ASSERT_NE(sample, nullptr);
      ASSERT_EQ(sample->sampleFormat, AUDIOFMT_MONO_U8);
      reference.resize(static_cast<size_t>(sample->frameCount));
      whole = LoadSoundFile(sample, c.looped ? SOUNDFLAG_LOOP : 0);
    } else if (c.chained) {
      auto bytes = mono_ogg(folder, 6000, 1);
      const auto second = mono_ogg(folder, 7000, 2);
      bytes.insert(bytes.end(), second.begin(), second.end());
      oggtest::write_file(path, bytes);
      reference = whole_frames(folder + "part1.ogg");
      const auto more = whole_frames(folder + "part2.ogg");
      reference.insert(reference.end(), more.begin(), more.end());
    } else {
      oggtest::write_file(path, mono_ogg(folder, c.looped ? 5000 : 9000, 1));
      reference = whole_frames(path);
    }
    ASSERT_GT(reference.size(), 4000u);
    const int32_t flags = c.looped ? SOUNDFLAG_LOOP : 0;
    if (!whole) whole = sound_of(reference, flags);
    const auto music = OpenMusicStream(StringFromBytes(path), flags);
    ASSERT_NE(music, nullptr);
    TRef<TChannel> left = ReserveChannel();
    TRef<TChannel> right = ReserveChannel();
    for (const auto& [channel, pan] : {std::pair{left, -1.0f}, std::pair{right, 1.0f}}) {
      SetChannelGain(channel, 0.8f);
      SetChannelSpeed(channel, 1.25f);
      SetChannelBalance(channel, pan);
    }
    // Both cued paused and continued once the decoder has filled the ring, so that a loaded
    // machine cannot starve the stream.
    ASSERT_EQ(CueSoundOn(whole, left), left);
    ASSERT_EQ(CueSoundOn(music, right), right);
    ASSERT_TRUE(outtest::wait_for([] { return sonvra::music_decoder_caught_up(); }));
    ContinueChannel(left);
    ContinueChannel(right);
    const int64_t underruns = MusicStreamUnderruns();
    const size_t heard = reference.size() * 4 / 5;
    if (c.looped) {
      const auto rounds = static_cast<int32_t>(reference.size() * 4 + 1000);
      EXPECT_TRUE(outtest::wait_for(
          [&] {
            return left.As<TSonvraChannel>()->FramesPlayed() > rounds &&
                   right.As<TSonvraChannel>()->FramesPlayed() > rounds;
          },
          outtest::PROGRESS_BOUND));
      EXPECT_EQ(ChannelActive(right), 1);
      HaltChannel(left);
      HaltChannel(right);
    } else {
      EXPECT_TRUE(
          outtest::wait_for([&] { return ChannelActive(right) == 0; }, outtest::PROGRESS_BOUND));
      EXPECT_TRUE(
          outtest::wait_for([&] { return ChannelActive(left) == 0; }, outtest::PROGRESS_BOUND));
    }
    // What the mixer made reaches the file only as the output plays it, which a loaded machine
    // slows down: the capture ends once the output has played past all of it.
    EXPECT_TRUE(outtest::wait_for_output_to_catch_up());
    EXPECT_EQ(MusicStreamUnderruns(), underruns) << "the decoder thread fell behind the mixer";
    const auto output = captured();
    const auto l = side(output, 0);
    const auto r = side(output, 1);
    const size_t a = first_sound(l);
    const size_t b = first_sound(r);
    ASSERT_LT(a, l.size());
    ASSERT_LT(b, r.size());
    // Looped, four rounds; once, the whole and the silence after it.
    const size_t span = c.looped ? 4 * heard - 400 : heard + 500;
    ASSERT_LE(a + span, l.size());
    ASSERT_LE(b + span, r.size());
    size_t loud = 0;
    for (size_t k = 0; k < span; ++k) {
      ASSERT_EQ(l[a + k], r[b + k]) << "output frame " << k;
      loud += l[a + k] != 0;
    }
    EXPECT_GT(loud, c.looped ? 3 * heard : heard - 100);
  });
}

INSTANTIATE_TEST_SUITE_P(Music, StreamedAgainstWhole,
                         testing::Values(Comparison{"Once", false, false},
                                         Comparison{"Looped", true, false},
                                         Comparison{"Chained", false, true},
                                         Comparison{"EightBitWavLooped", true, false, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MusicOnDisk, UnderrunPlaysSilenceThenTheMusicFromWhereItStopped) {
  owntest::InOwnProcess([&] {
    ASSERT_EQ(SelectAudioDriver(Str("Sonvra Multimedia")), 1);
    const std::string path = folder + "music.ogg";
    oggtest::write_file(path, mono_ogg(folder, 20000, 1));
    const auto reference = whole_frames(path);
    const auto music = OpenMusicStream(StringFromBytes(path), 0);
    ASSERT_NE(music, nullptr);
    const int64_t underruns = MusicStreamUnderruns();
    // Only the frames decoded before the start are there until the decoder goes on.
    sonvra::set_music_decoder_stalled(true);
    const auto channel = PlaySoundOn(music, nullptr);
    ASSERT_NE(channel, nullptr);
    ASSERT_TRUE(outtest::wait_for([&] { return MusicStreamUnderruns() > underruns; },
                                  outtest::PROGRESS_BOUND));
    // The mixer stays at most the device's lead ahead of the output, so once the output has
    // played that lead and 0.1 s more, the mixer has made at least 0.1 s of silence.
    EXPECT_TRUE(outtest::wait_for_output_frames(4410 + outtest::DEVICE_LEAD_FRAMES));
    EXPECT_EQ(ChannelActive(channel), 1);
    sonvra::set_music_decoder_stalled(false);
    EXPECT_TRUE(
        outtest::wait_for([&] { return ChannelActive(channel) == 0; }, outtest::PROGRESS_BOUND));
    EXPECT_TRUE(outtest::wait_for_output_to_catch_up());
    const auto out = side(captured(), 0);

    const size_t a = first_sound(out);
    const size_t first = matching(out, a, reference);
    // Every frame but the last one decoded, whose partner had not come yet.
    EXPECT_EQ(first, static_cast<size_t>(sonvra::MUSIC_PREFILL_FRAMES - 1));
    const size_t b = first_sound(out, a + first);
    EXPECT_GT(b - (a + first), 4410u) << "at least 0.1 s of silence";
    const std::vector<int16_t> rest(reference.begin() + static_cast<long>(first), reference.end());
    EXPECT_EQ(matching(out, b, rest), rest.size());
  });
}

TEST_F(MusicOnDisk, PauseResumeStopAndClosingWhilePlaying) {
  owntest::InOwnProcess([&] {
    ASSERT_EQ(SelectAudioDriver(Str("Sonvra Multimedia")), 1);
    const std::string path = folder + "music.ogg";
    oggtest::write_file(path, mono_ogg(folder, 30000, 1));
    const auto reference = whole_frames(path);
    auto music = OpenMusicStream(StringFromBytes(path), SOUNDFLAG_LOOP);
    ASSERT_NE(music, nullptr);
    const auto channel = CueSoundOn(music, nullptr);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(ChannelActive(channel), 0);
    ASSERT_TRUE(outtest::wait_for([] { return sonvra::music_decoder_caught_up(); }));
    ContinueChannel(channel);
    // Letting go of the stream leaves what plays alone.
    music = nullptr;
    const auto played = [&] { return channel.As<TSonvraChannel>()->FramesPlayed(); };
    ASSERT_TRUE(outtest::wait_for([&] { return played() > 4000; }, outtest::PROGRESS_BOUND));
    EXPECT_EQ(ChannelActive(channel), 1);
    EXPECT_EQ(HoldChannel(channel), 0);
    EXPECT_EQ(ChannelActive(channel), 0);
    // At least 10 ms held in the mixer, which stays at most the device's lead ahead of the output.
    EXPECT_TRUE(outtest::wait_for_output_frames(441 + outtest::DEVICE_LEAD_FRAMES));
    const int32_t held_at = played();
    EXPECT_EQ(ContinueChannel(channel), 0);
    EXPECT_EQ(ChannelActive(channel), 1);
    ASSERT_TRUE(
        outtest::wait_for([&] { return played() > held_at + 4000; }, outtest::PROGRESS_BOUND));
    // A second stream of the same file, closed with the device while both play.
    const auto again = OpenMusicStream(StringFromBytes(path), 0);
    ASSERT_NE(again, nullptr);
    const auto other = PlaySoundOn(again, nullptr);
    ASSERT_NE(other, nullptr);
    SetChannelGain(other, 0.0f);
    // The frames mixed after the resume reach the file, and the second stream still plays.
    EXPECT_TRUE(outtest::wait_for_output_to_catch_up());
    const auto out = side(captured(), 0);
    EXPECT_EQ(ChannelActive(channel), 0);
    EXPECT_EQ(ChannelActive(other), 0);
    EXPECT_EQ(sonvra::music_decoder_caught_up(), true);

    // Music, silence while paused, then the music on from the frame it was paused at.
    const size_t a = first_sound(out);
    const size_t first = matching(out, a, reference);
    EXPECT_GT(first, 2000u);
    const size_t b = first_sound(out, a + first);
    EXPECT_GT(b - (a + first), 441u) << "at least 10 ms of silence";
    const std::vector<int16_t> rest(reference.begin() + static_cast<long>(first), reference.end());
    EXPECT_GT(matching(out, b, rest), 2000u);

    // After the device closed, a new one plays streams again.
    ASSERT_EQ(SelectAudioDriver(Str("Sonvra DirectSound")), 1);
    const auto third = OpenMusicStream(StringFromBytes(path), 0);
    ASSERT_NE(third, nullptr);
    const auto channel3 = PlaySoundOn(third, nullptr);
    ASSERT_NE(channel3, nullptr);
    EXPECT_EQ(ChannelActive(channel3), 1);
    EXPECT_EQ(HaltChannel(channel3), 0);
    EXPECT_EQ(ChannelActive(channel3), 0);
  });
}

TEST(MusicStream, WhatDoesNotOpenAsMusicGivesNull) {
  InitOggLoaderModule();
  const TTempFolder temp("music");
  const std::string folder = temp.File("");
  oggtest::write_file(folder + "noise.ogg", std::vector<uint8_t>(5000, 0x4F));
  EXPECT_EQ(OpenMusicStream(StringFromBytes(folder + "noise.ogg"), 0), nullptr);
  EXPECT_EQ(OpenMusicStream(StringFromBytes(folder + "missing.ogg"), 0), nullptr);
}

}  // namespace
