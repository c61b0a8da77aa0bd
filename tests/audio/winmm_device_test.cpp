#include "audio/winmm_device.h"

#include <gtest/gtest.h>

#include "audio/mixer/mix_channels.h"
#include "output_test_support.h"
#include "platform/one_shot_timer.h"

using namespace sonvra;
using outtest::pull;
using outtest::wait_for;

namespace {

constexpr int FRAGMENT = WINMM_FRAGMENT_SAMPLES;
constexpr int FRAGMENT_FRAMES = FRAGMENT / 2;

class WinmmDevice : public testing::Test {
 protected:
  void SetUp() override { UseHeadlessAudioOutput(); }
  void TearDown() override { mx_close_device(); }

  // Opens a wave-output device through the channel interface and keeps a view of it.
  void open() {
    auto owned = mx_new_winmm_device();
    device = static_cast<winmmdevice*>(owned.get());
    ASSERT_EQ(mx_open_device(std::move(owned)), 0);
  }
  uint64_t position() const {
    uint64_t bytes = 0;
    EXPECT_TRUE(device->wave_out->PlayPosition(bytes));
    return bytes;
  }
  // Plays one fragment once the device has written its lead ahead of everything played so far.
  std::vector<int16_t> pull_fragment() {
    const int lead = device->lead_fragments;
    EXPECT_TRUE(wait_for(
        [&] { return device->written >= static_cast<int>(position() / 2) + lead * FRAGMENT; }));
    return pull(FRAGMENT_FRAMES);
  }
  // Stalls the timer, plays until fewer than two fragments are left ahead, and lets the timer
  // find the underrun.
  void underrun() {
    StallOneShotTimers(true);
    const int ahead = device->written - static_cast<int>(position() / 2);
    pull((ahead - 2 * FRAGMENT) / 2 + 1);
    StallOneShotTimers(false);
    ASSERT_TRUE(wait_for([&] { return device->restart_countdown != 0; }));
  }

  winmmdevice* device = nullptr;
};

TEST_F(WinmmDevice, OpenPrimesSixFragmentsOfAThirtyTwoFragmentRing) {
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(device->fragment_samples, 1024);
  EXPECT_EQ(device->ring_bytes, 65536u);
  EXPECT_EQ(device->mixer->accumulator_length, 1024);
  EXPECT_EQ(device->mixer->output_rate, 44100);
  EXPECT_EQ(device->mixer->output_channels, 2);
  EXPECT_EQ(device->lead_fragments, 6);
  // Nothing has played, so the running timer writes nothing more.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(device->written, 6 * FRAGMENT);
  EXPECT_EQ(position(), 0u);
}

TEST_F(WinmmDevice, TimerKeepsTheLeadAheadOfThePlayPosition) {
  ASSERT_NO_FATAL_FAILURE(open());
  for (int i = 1; i <= 40; ++i) {
    pull_fragment();
    EXPECT_TRUE(wait_for([&] { return device->written == (6 + i) * FRAGMENT; })) << i;
  }
  EXPECT_EQ(device->lead_fragments, 6);
  EXPECT_EQ(device->restart_countdown, 0);
}

TEST_F(WinmmDevice, PlayedSoundReachesTheOutputSampleForSample) {
  ASSERT_NO_FATAL_FAILURE(open());
  const auto pcm = outtest::marker_sound(3000);
  pcm_sample* sample = mx_create_sample(3000, 16, 2, 44100, pcm.data(), 0);
  ASSERT_NE(mx_play(sample, 0, 0), 0);
  std::vector<int16_t> heard;
  for (int i = 0; i < 24; ++i) {
    const auto block = pull_fragment();
    heard.insert(heard.end(), block.begin(), block.end());
  }
  EXPECT_GE(outtest::find_run(heard, pcm), 0);
  mx_release_sample(sample);
}

TEST_F(WinmmDevice, UnderrunSilencesWaitsAndRestartsWithALongerLead) {
  ASSERT_NO_FATAL_FAILURE(open());
  pull_fragment();
  ASSERT_NO_FATAL_FAILURE(underrun());
  EXPECT_EQ(device->lead_fragments, 8);
  EXPECT_EQ(device->written, 16 * FRAGMENT);
  EXPECT_EQ(position(), 0u);
  const std::vector<int16_t> silence(FRAGMENT, 0);
  EXPECT_EQ(pull(FRAGMENT_FRAMES), silence);
  EXPECT_EQ(position(), 0u);
  // The ring plays again once the countdown of 250 ticks has run out, silence first.
  ASSERT_TRUE(wait_for([&] { return device->restart_countdown == 0; }));
  EXPECT_GE(device->restart_countdown, 0);
  EXPECT_EQ(pull(FRAGMENT_FRAMES), silence);
  EXPECT_EQ(position(), static_cast<uint64_t>(FRAGMENT * 2));
  EXPECT_EQ(device->written, 16 * FRAGMENT);

  ASSERT_NO_FATAL_FAILURE(underrun());
  EXPECT_EQ(device->lead_fragments, 10);
  EXPECT_EQ(device->written, 20 * FRAGMENT);
  ASSERT_TRUE(wait_for([&] { return device->restart_countdown == 0; }));
  ASSERT_NO_FATAL_FAILURE(underrun());
  EXPECT_EQ(device->lead_fragments, 10);
  EXPECT_EQ(device->written, 20 * FRAGMENT);
}

TEST_F(WinmmDevice, PositionPastTwoToTheTwentyEighthStartsTheRingOver) {
  ASSERT_NO_FATAL_FAILURE(open());
  StallOneShotTimers(true);
  std::vector<uint8_t> block(1 << 22);
  for (uint64_t done = 0; done <= POSITION_LIMIT_BYTES; done += block.size())
    ASSERT_TRUE(PullHeadlessAudio(block.data(), static_cast<int>(block.size())));
  EXPECT_GT(position(), POSITION_LIMIT_BYTES);
  StallOneShotTimers(false);
  ASSERT_TRUE(wait_for([&] { return position() == 0; }));
  // A full reset, not an underrun: no countdown and no longer lead, just a fresh ring.
  EXPECT_EQ(device->restart_countdown, 0);
  EXPECT_EQ(device->lead_fragments, 6);
  EXPECT_TRUE(wait_for([&] { return device->written == 6 * FRAGMENT; }));
}

TEST_F(WinmmDevice, RingStartedOverHoldsItsLeadFromTheStart) {
  ASSERT_NO_FATAL_FAILURE(open());
  StallOneShotTimers(true);
  std::vector<uint8_t> block(1 << 22);
  for (uint64_t done = 0; done <= POSITION_LIMIT_BYTES; done += block.size())
    ASSERT_TRUE(PullHeadlessAudio(block.data(), static_cast<int>(block.size())));
  // The refills run here, one at a time, while the timer's own links are held back.
  device->refill();
  EXPECT_EQ(position(), 0u);
  EXPECT_EQ(device->written, 6 * FRAGMENT);
  // The output plays on before the next refill: that is no underrun, the sound goes on.
  pull(FRAGMENT_FRAMES);
  device->refill();
  EXPECT_EQ(device->restart_countdown, 0);
  EXPECT_EQ(device->written, 7 * FRAGMENT);
  StallOneShotTimers(false);
}

TEST_F(WinmmDevice, CloseStopsTheTimerChain) {
  ASSERT_NO_FATAL_FAILURE(open());
  pull_fragment();
  winmmdevice* seen = device;
  EXPECT_EQ(seen->close(), 0);
  EXPECT_EQ(seen->running, 0);
  EXPECT_EQ(seen->timer_id, 0u);
  EXPECT_EQ(seen->wave_out, nullptr);
  EXPECT_FALSE(PullHeadlessAudio(std::vector<uint8_t>(64).data(), 64));
  EXPECT_EQ(seen->close(), 0);
}

TEST(WinmmDeviceWithoutOutput, OpenFailsAndCloseIsHarmless) {
  UseHeadlessAudioOutput();
  SetHeadlessAudioAvailable(false);
  winmmdevice device;
  EXPECT_EQ(device.open(), 1);
  EXPECT_NE(device.mixer, nullptr);
  EXPECT_EQ(device.close(), 0);
  winmmdevice never_opened;
  EXPECT_EQ(never_opened.close(), 0);
  EXPECT_EQ(mx_open_device(mx_new_winmm_device()), -1);
}

}  // namespace
