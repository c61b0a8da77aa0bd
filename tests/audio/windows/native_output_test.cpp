// Windows' own sound outputs, heard from outside. Under Wine, ALSA's file plugin writes what Wine
// plays to the file ALSA_CAPTURE_FILE (the build makes the configuration from
// tools/windows/alsa-capture.conf.in, and CTest hands it to Wine through ALSA_CONFIG_PATH: ALSA
// reads it on Wine's Linux side, from the environment Wine was started with, so a test cannot
// choose it for the processes it starts). The game's
// music and one of its sounds must be found there exactly as the mixer renders them. Wine plays
// faster than real time, so only the content is compared, never the timing.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "audio/audio_driver.h"
#include "audio/mixer/mix_channels.h"
#include "audio/modules.h"
#include "audio/sonvra_channel.h"
#include "audio/sound.h"
#include "platform/audio_playback.h"
#include "tests/audio/mix_test_support.h"
#include "tests/audio/ogg_test_support.h"
#include "tests/audio/output_test_support.h"
#include "tests/support/environment.h"
#include "tests/support/own_process.h"
#include "tests/support/program_folder.h"
#include "tests/support/wine.h"

namespace {

// The part of the music compared: two seconds, far longer than any stretch the output could
// repeat or drop unnoticed.
constexpr int32_t MUSIC_FRAMES = 88200;

std::string game_file(const char* name) {
  return (ThisProgramFolder() / name).string();
}

// The mixer's own rendering of an Ogg file, decoded by libvorbisfile, on a device rendered by hand:
// from its first sounding frame, frames of it, or all of it up to its last sounding frame when
// frames is 0.
std::vector<int16_t> rendering(const std::string& path, int32_t frames) {
  const auto decoded = oggtest::plain_decode(path);
  const auto pcm = outtest::as_samples(decoded.pcm);
  if (!decoded.opened || pcm.empty()) return {};
  auto owned = std::make_unique<mixtest::manual_device>();
  mixtest::manual_device* device = owned.get();
  if (sonvra::mx_open_device(std::move(owned)) != 0) return {};
  const int length = static_cast<int>(pcm.size()) / decoded.channels;
  sonvra::pcm_sample* sample = sonvra::mx_create_sample(
      length, 16, decoded.channels, static_cast<int>(decoded.rate), pcm.data(), 0);
  sonvra::mx_play(sample, 0, sonvra::mx_new_channel());
  mixtest::fake_now += sonvra::START_LATENCY_MS + 5;
  std::vector<int16_t> out;
  while (out.size() < 2 * (static_cast<size_t>(length) + 4096)) {
    const auto block = mixtest::render(*device->mixer, 2048);
    out.insert(out.end(), block.begin(), block.end());
  }
  sonvra::mx_close_device();
  sonvra::mx_release_sample(sample);
  size_t first = 0;
  while (first < out.size() && out[first] == 0 && out[first + 1] == 0) first += 2;
  out.erase(out.begin(), out.begin() + static_cast<long>(first));
  if (frames != 0) out.resize(std::min(out.size(), static_cast<size_t>(frames) * 2));
  while (out.size() >= 2 && out[out.size() - 1] == 0 && out[out.size() - 2] == 0)
    out.resize(out.size() - 2);
  return out;
}

// What a DirectSound buffer was given, kept by the audio tap on the device's playback thread:
// room fixed in advance, as that thread may not allocate.
struct TTapped {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(size_t{16} << 20);
  std::atomic<size_t> used{0};
};

void keep_tapped(const uint8_t* data, int bytes, void* context) {
  auto& tapped = *static_cast<TTapped*>(context);
  const size_t at = tapped.used.load();
  const size_t count = std::min(static_cast<size_t>(bytes), tapped.bytes.size() - at);
  std::copy(data, data + count, tapped.bytes.begin() + static_cast<long>(at));
  tapped.used.store(at + count);
}

class NativeCapture : public testing::Test {
 protected:
  void SetUp() override {
    const char* config = std::getenv("ALSA_CONFIG_PATH");
    if (!UnderWine() || config == nullptr ||
        !std::string_view(config).ends_with("alsa-capture.conf"))
      GTEST_SKIP() << "no capture: run under Wine with the build's alsa-capture.conf";
    // Wine's drive Z: is the Linux root.
    capture = std::string("Z:") + ALSA_CAPTURE_FILE;
    // Beside it, not in a temporary folder: the process that plays makes its own of those.
    tapped = capture + ".tapped";
    std::filesystem::remove(capture);
    std::filesystem::remove(tapped);
    UnsetEnvironment("SDL_AUDIODRIVER");
  }

  // In a process of its own, as the driver's output is chosen once per process: plays two seconds
  // of the game's music, stops it, plays one of its sounds, and plays on until a second of output
  // past it has reached the capture (Wine plays faster than real time, so that is soon). What the
  // output was given is kept in the file tapped.
  void play(const char* driver) {
    owntest::InOwnProcess([&] {
      InitSonvraDriverModule();
      InitOggLoaderModule();
      auto kept = std::make_unique<TTapped>();
      SetAudioTap(&keep_tapped, kept.get());
      ASSERT_EQ(SelectAudioDriver(Str(driver)), 1);
      const auto music = LoadSoundFile(StringFromBytes(game_file("m.ogg")), 0);
      const auto sound = LoadSoundFile(StringFromBytes(game_file("1.ogg")), 0);
      ASSERT_NE(music, nullptr);
      ASSERT_NE(sound, nullptr);
      const auto playing = PlaySoundOn(music, nullptr);
      ASSERT_NE(playing, nullptr);
      EXPECT_TRUE(outtest::wait_for(
          [&] { return playing.As<TSonvraChannel>()->FramesPlayed() > MUSIC_FRAMES + 4096; }));
      HaltChannel(playing);
      const auto effect = PlaySoundOn(sound, nullptr);
      ASSERT_NE(effect, nullptr);
      EXPECT_TRUE(outtest::wait_for([&] { return ChannelActive(effect) == 0; }));
      const auto size = [&] {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(capture, error);
        return error ? uintmax_t{0} : bytes;
      };
      // Wine and ALSA hold back some of what was played until more follows.
      const uintmax_t mixed = size();
      EXPECT_TRUE(outtest::wait_for([&] { return size() >= mixed + 44100 * 8; }))
          << "the capture stopped growing at " << size() << " bytes";
      ShutdownAudioDriver();
      SetAudioTap(nullptr, nullptr);
      kept->bytes.resize(kept->used.load());
      oggtest::write_file(tapped, kept->bytes);
    });
  }

  // Whether the first two seconds of the music, then the sound, are in heard as the mixer renders
  // them; if not, why.
  testing::AssertionResult music_then_sound(const std::vector<int16_t>& heard) {
    const auto music = rendering(game_file("m.ogg"), MUSIC_FRAMES);
    const auto sound = rendering(game_file("1.ogg"), 0);
    if (music.size() != size_t{MUSIC_FRAMES} * 2 || sound.size() < 2000)
      return testing::AssertionFailure() << "the mixer did not render the game's sounds";
    const long musicAt = outtest::find_run(heard, music);
    if (musicAt < 0) return testing::AssertionFailure() << "the music's first two seconds are not";
    if (outtest::find_run(heard, sound) <= musicAt)
      return testing::AssertionFailure() << "the sound is not after the music";
    return testing::AssertionSuccess();
  }

  std::string capture;
  std::string tapped;
};

// Wine's wave-out device hands ALSA the 16-bit samples it was given. Wine plays about four times
// faster than real time, so on a busy machine the timer chain can fall behind it; the device then
// plays old fragments until it notices, as a sound card would. Only three such runs in a row fail.
TEST_F(NativeCapture, WaveOutPlaysTheGamesMusicAndASoundAsTheMixerRendersThem) {
  testing::AssertionResult heard = testing::AssertionFailure();
  for (int run = 1; run <= 3 && !heard; ++run) {
    play("Sonvra Multimedia");
    if (HasFailure()) return;
    heard = music_then_sound(outtest::as_samples(oggtest::read_file(capture)));
    if (!heard) std::fprintf(stderr, "run %d: %s in the capture\n", run, heard.message());
  }
  EXPECT_TRUE(heard) << " in the capture " << capture;
}

// Wine's DirectSound mixes every buffer into its device's own format (32-bit float at 48 kHz on
// this ALSA device), so what reaches ALSA is resampled: the samples are compared where they enter
// DirectSound's buffer, and the capture must hold sound for at least as long as was played.
TEST_F(NativeCapture, DirectSoundIsGivenTheGamesMusicAndASoundAsTheMixerRendersThemAndPlaysThem) {
  play("Sonvra DirectSound");
  EXPECT_TRUE(music_then_sound(outtest::as_samples(oggtest::read_file(tapped))))
      << " in what the buffer was given";
  const auto captured = oggtest::read_file(capture);
  size_t sounding = 0;
  for (size_t i = 0; i + 4 <= captured.size(); i += 4) {
    float value = 0;
    std::memcpy(&value, &captured[i], 4);
    if (value != 0) ++sounding;
  }
  // Two values a frame, at a rate no lower than the music's.
  EXPECT_GE(sounding / 2, size_t{MUSIC_FRAMES}) << "too little reached " << capture;
}

// The drivers a Windows game finds, newest first: DirectSound's only when its library and entry
// point are there. CTest runs this once more with DirectSound turned off in Wine
// (WINEDLLOVERRIDES=dsound=d).
TEST(AudioDriverList, DirectSoundOnlyWhenItsLibraryLoads) {
  if (!UnderWine()) GTEST_SKIP() << "DirectSound is turned off only under Wine";
  const char* overrides = std::getenv("WINEDLLOVERRIDES");
  const bool withoutDirectSound =
      overrides != nullptr && std::string_view(overrides).find("dsound") != std::string_view::npos;
  owntest::InOwnProcess([&] {
    UnsetEnvironment("SDL_AUDIODRIVER");
    InitSonvraDriverModule();
    std::vector<TString> expected = {Str("Sonvra"), Str("Sonvra Multimedia")};
    if (!withoutDirectSound) expected.push_back(Str("Sonvra DirectSound"));
    expected.push_back(Str("Null"));
    EXPECT_EQ(ListAudioDrivers(), expected);
  });
}

// Run by CTest with an ALSA configuration that has no device (tools/windows/alsa-none.conf), so
// that Wine offers none: one warning names the missing output, and the program goes on with
// sounds that play silently.
TEST(NoSoundDevice, OneWarningAndTheProgramPlaysOnSilently) {
  const char* config = std::getenv("ALSA_CONFIG_PATH");
  if (!UnderWine() || config == nullptr || !std::string_view(config).ends_with("alsa-none.conf"))
    GTEST_SKIP() << "run under Wine with tools/windows/alsa-none.conf";
  owntest::InOwnProcess([] {
    UnsetEnvironment("SDL_AUDIODRIVER");
    testing::internal::CaptureStderr();
    InitSonvraDriverModule();
    InitOggLoaderModule();
    const auto sound = LoadSoundFile(StringFromBytes(game_file("1.ogg")), SOUNDFLAG_LOOP);
    ASSERT_NE(sound, nullptr);
    for (const char* name : {"Sonvra", "Sonvra Multimedia", "Sonvra DirectSound"}) {
      if (HasAudioDriver(Str(name)) == 0) continue;
      SelectAudioDriver(Str(name));
      const auto channel = PlaySoundOn(sound, nullptr);
      ASSERT_NE(channel, nullptr) << name;
      SetChannelGain(channel, 0.5f);
      HaltChannel(channel);
    }
    ShutdownAudioDriver();
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string line = "warning: no sound output: ";
    const size_t first = said.find(line);
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(line, first + 1), std::string::npos) << said;
  });
}

}  // namespace
#endif
