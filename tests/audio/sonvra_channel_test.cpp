#include "audio/sonvra_channel.h"

#include <gtest/gtest.h>

#include "audio/audio_driver.h"
#include "audio/modules.h"
#include "audio/sonvra_driver.h"
#include "audio/sound.h"
#include "platform/audio_playback.h"
#include "sonvra_test_support.h"

using outtest::wait_for;
using sonvratest::sample_of;

namespace {

class SonvraChannels : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // The headless output is chosen before a driver is selected, and the player is made once there
    // is a driver; TearDown goes the other way round, the player first.
    UseHeadlessAudioOutput();
    InitSonvraDriverModule();
    ASSERT_EQ(SelectAudioDriver(Str(GetParam())), 1);
    player = std::make_unique<sonvratest::headless_player>();
  }
  void TearDown() override {
    player.reset();
    ShutdownAudioDriver();
  }

  std::unique_ptr<sonvratest::headless_player> player;
};

TEST_P(SonvraChannels, LoopedSoundStaysActiveUntilHalted) {
  // The 200 values are 100 stereo frames, so more than 1000 frames played means that the loop has
  // gone round ten times.
  const auto sound =
      LoadSoundFile(sample_of(std::vector<int16_t>(200, 1000), 2, 44100), SOUNDFLAG_LOOP);
  const auto channel = PlaySoundOn(sound, nullptr);
  ASSERT_NE(channel, nullptr);
  // Active at every look while it plays on past five times its length, however slowly a busy
  // machine runs the output.
  int looks = 0;
  bool active = true;
  // The wait also ends at the first inactive look, so a channel that stops early fails at once
  // through active below, not after the whole time limit.
  EXPECT_TRUE(wait_for([&] {
    active = ChannelActive(channel) == 1;
    ++looks;
    return !active || (looks >= 10 && channel.As<TSonvraChannel>()->FramesPlayed() > 1000);
  }));
  EXPECT_TRUE(active) << "inactive at look " << looks;
  EXPECT_GT(channel.As<TSonvraChannel>()->FramesPlayed(), 1000);
  EXPECT_EQ(HaltChannel(channel), 0);
  EXPECT_EQ(ChannelActive(channel), 0);
}

TEST_P(SonvraChannels, SoundOnItsOwnChannelEndsAndTheChannelGoesInactive) {
  const auto sound = LoadSoundFile(sample_of(std::vector<int16_t>(400, 1000), 2, 44100), 0);
  const auto channel = PlaySoundOn(sound, ReserveChannel());
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(ChannelActive(channel), 1);
  EXPECT_TRUE(wait_for([&] { return ChannelActive(channel) == 0; }));
  // 400 values in two channels make 200 frames, and the count can still be read after the sound
  // has ended.
  EXPECT_EQ(channel.As<TSonvraChannel>()->FramesPlayed(), 200);
}

TEST_P(SonvraChannels, HoldAndContinue) {
  const auto sound =
      LoadSoundFile(sample_of(std::vector<int16_t>(200, 1000), 2, 44100), SOUNDFLAG_LOOP);
  const auto channel = PlaySoundOn(sound, nullptr);
  EXPECT_EQ(HoldChannel(channel), 0);
  EXPECT_EQ(ChannelActive(channel), 0);
  // A pass that the mixing thread began before the hold still mixes its block and counts it
  // when it ends, so the count held at is taken once the output has gone on past that pass.
  ASSERT_TRUE(outtest::wait_for_output_frames(4410));
  const int held_at = channel.As<TSonvraChannel>()->FramesPlayed();
  // A tenth of a second of output mixed while held, however long that takes, plays none of it.
  ASSERT_TRUE(outtest::wait_for_output_frames(4410));
  EXPECT_EQ(channel.As<TSonvraChannel>()->FramesPlayed(), held_at);
  EXPECT_EQ(ContinueChannel(channel), 0);
  EXPECT_EQ(ChannelActive(channel), 1);
  EXPECT_TRUE(wait_for([&] { return channel.As<TSonvraChannel>()->FramesPlayed() > held_at; }));
}

TEST_P(SonvraChannels, CuedSoundWaitsUntilContinued) {
  const auto sound =
      LoadSoundFile(sample_of(std::vector<int16_t>(200, 1000), 2, 44100), SOUNDFLAG_LOOP);
  const auto channel = CueSoundOn(sound, nullptr);
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(ChannelActive(channel), 0);
  ContinueChannel(channel);
  EXPECT_EQ(ChannelActive(channel), 1);
}

TEST_P(SonvraChannels, PlayingOnALiveChannelKeepsTheObjectAndAHaltedOneGivesANewOne) {
  const auto sound =
      LoadSoundFile(sample_of(std::vector<int16_t>(200, 1000), 2, 44100), SOUNDFLAG_LOOP);
  const auto channel = ReserveChannel();
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(PlaySoundOn(sound, channel), channel);
  EXPECT_EQ(PlaySoundOn(sound, channel), channel);
  HaltChannel(channel);
  EXPECT_EQ(ChannelActive(channel), 0);
  const auto fresh = PlaySoundOn(sound, channel);
  ASSERT_NE(fresh, nullptr);
  // Halting ends a channel object for good: the sound gets another one, so callers must go on with
  // the channel returned, not the one passed in.
  EXPECT_FALSE(fresh == channel);
  EXPECT_EQ(ChannelActive(fresh), 1);
  EXPECT_EQ(ChannelActive(channel), 0);
}

TEST_P(SonvraChannels, ChannelOfAnotherKindIsRefused) {
  const auto sound = LoadSoundFile(sample_of(std::vector<int16_t>(200, 1000), 2, 44100), 0);
  // A null channel asks for a new one, but a channel of another class gets no such fallback.
  EXPECT_EQ(PlaySoundOn(sound, MakeRef<TChannel>()), nullptr);
}

TEST_P(SonvraChannels, SampleWithoutChannelsMakesNoSound) {
  auto none = MakeRef<TAudioSample>();
  EXPECT_EQ(CurrentAudioDriver()->MakeSound(none, 0), nullptr);
}

TEST_P(SonvraChannels, BigEndianSamplePlaysAsItsValues) {
  const auto pcm = outtest::marker_sound(3000);
  const auto sound = LoadSoundFile(sample_of(pcm, 2, 44100, true), 0);
  ASSERT_NE(PlaySoundOn(sound, nullptr), nullptr);
  // The marker starts with the values 1 and -1; with its bytes left swapped, 1 would be heard as
  // 256 and no run would match.
  EXPECT_TRUE(wait_for([&] { return outtest::find_run(player->heard(), pcm) >= 0; }));
}

TEST_P(SonvraChannels, ChannelOfAnEarlierDeviceNoLongerReachesTheNewOne) {
  const auto sound =
      LoadSoundFile(sample_of(std::vector<int16_t>(200, 1000), 2, 44100), SOUNDFLAG_LOOP);
  const auto old_channel = PlaySoundOn(sound, nullptr);
  const int32_t old_handle = old_channel.As<TSonvraChannel>()->handle;
  ASSERT_EQ(SelectAudioDriver(Str(GetParam())), 1);
  const auto new_sound =
      LoadSoundFile(sample_of(std::vector<int16_t>(200, 1000), 2, 44100), SOUNDFLAG_LOOP);
  const auto new_channel = PlaySoundOn(new_sound, nullptr);
  // The new device hands out the same number again.
  ASSERT_EQ(new_channel.As<TSonvraChannel>()->handle, old_handle);
  EXPECT_EQ(ChannelActive(old_channel), 0);
  HaltChannel(old_channel);
  EXPECT_EQ(ChannelActive(new_channel), 1);
  // A sound made before the switch still plays, on a channel of the new device.
  const auto again = PlaySoundOn(sound, old_channel);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ChannelActive(again), 1);
}

// The prefix "Sonvra " is 7 characters long; cutting it leaves Multimedia and DirectSound, since a
// test name cannot contain a space.
INSTANTIATE_TEST_SUITE_P(BothDevices, SonvraChannels,
                         testing::Values("Sonvra Multimedia", "Sonvra DirectSound"),
                         [](const auto& test) { return std::string(test.param).substr(7); });

}  // namespace
