#include "audio/dsound_device.h"

#include <gtest/gtest.h>

#include "audio/mixer/mix_channels.h"
#include "output_test_support.h"

using namespace sonvra;
using outtest::pull;
using outtest::wait_for;

namespace {

constexpr int FRAGMENT_BYTES = DSOUND_FRAGMENT_FRAMES * 4;

class DsoundDevice : public testing::Test {
 protected:
  void SetUp() override { UseHeadlessAudioOutput(); }
  void TearDown() override { mx_close_device(); }

  // Ownership goes to the channel interface, so the raw pointer is good only until
  // mx_close_device. Waiting for the first two fragments gives each test a known starting point.
  void open() {
    auto owned = mx_new_dsound_device();
    device = static_cast<dsounddevice*>(owned.get());
    ASSERT_EQ(mx_open_device(std::move(owned)), 0);
    ASSERT_TRUE(wait_for([&] { return device->written == 2 * FRAGMENT_BYTES; }));
  }
  // Lets the playback thread settle, then answers what it has written.
  int64_t settled_written() {
    // That nothing more is written can only be seen by giving the thread time to do it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return device->written;
  }

  dsounddevice* device = nullptr;
};

TEST_F(DsoundDevice, OpenWritesTwoFragmentsOfAFourFragmentBuffer) {
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(device->fragment_bytes, 8192);
  EXPECT_EQ(device->buffer_bytes, 32768);
  EXPECT_EQ(device->secondary->BufferBytes(), 32768u);
  EXPECT_EQ(device->mixer->accumulator_length, 0x3000);
  EXPECT_EQ(device->thread_active, 1);
  EXPECT_EQ(settled_written(), 2 * FRAGMENT_BYTES);
}

TEST_F(DsoundDevice, EachFragmentPlayedIsWrittenAgainAtTheNextNotification) {
  ASSERT_NO_FATAL_FAILURE(open());
  // Twelve fragments are three laps of the four-fragment buffer, so the wrap back to its start is
  // covered as well.
  for (int i = 1; i <= 12; ++i) {
    pull(DSOUND_FRAGMENT_FRAMES);
    ASSERT_TRUE(wait_for([&] { return device->written == (2 + i) * FRAGMENT_BYTES; })) << i;
  }
}

TEST_F(DsoundDevice, NeverWritesMoreThanTwoFragmentsPerWakeUp) {
  ASSERT_NO_FATAL_FAILURE(open());
  // Three fragments played in one go cross three notifications but wake the thread once.
  pull(3 * DSOUND_FRAGMENT_FRAMES);
  // Two fragments from opening plus at most two for this single wake-up make 4, although three
  // were played.
  EXPECT_TRUE(wait_for([&] { return device->written == 4 * FRAGMENT_BYTES; }));
  EXPECT_EQ(settled_written(), 4 * FRAGMENT_BYTES);
  // The next notification lets it catch up.
  pull(DSOUND_FRAGMENT_FRAMES);
  EXPECT_TRUE(wait_for([&] { return device->written == 6 * FRAGMENT_BYTES; }));
}

TEST_F(DsoundDevice, PlayedSoundReachesTheOutputSampleForSample) {
  ASSERT_NO_FATAL_FAILURE(open());
  const auto pcm = outtest::marker_sound(5000);
  pcm_sample* sample = mx_create_sample(5000, 16, 2, 44100, pcm.data(), 0);
  ASSERT_NE(mx_play(sample, 0, 0), 0);
  std::vector<int16_t> heard;
  // The two fragments written at opening come out first, 4096 frames without the sound. Eight
  // blocks are 16384 frames, which leaves room for those, the start delay and the 5000 frames of
  // the sound.
  for (int i = 0; i < 8; ++i) {
    const auto block = pull(DSOUND_FRAGMENT_FRAMES);
    heard.insert(heard.end(), block.begin(), block.end());
    ASSERT_TRUE(wait_for([&] { return device->written == (3 + i) * FRAGMENT_BYTES; }));
  }
  EXPECT_GE(outtest::find_run(heard, pcm), 0);
  mx_release_sample(sample);
}

TEST_F(DsoundDevice, ThreadEndsWhenNotificationsStopAndCloseStillWorks) {
  ASSERT_NO_FATAL_FAILURE(open());
  // Nothing is pulled here, so no notification arrives and the thread gives up after its wait; the
  // extra two seconds are slack for a slow machine.
  ASSERT_TRUE(wait_for([&] { return device->thread_active == 0; },
                       std::chrono::milliseconds(DSOUND_WAIT_MS + 2000)));
  EXPECT_EQ(device->running, 1);
  // Stopped: the output plays silence and its cursor stays.
  const auto block = pull(256);
  EXPECT_EQ(block, std::vector<int16_t>(512, 0));
  dsounddevice* seen = device;
  // Closed directly while the interface still owns the device, so TearDown closes it a second
  // time.
  EXPECT_EQ(seen->close(), 0);
  EXPECT_EQ(seen->running, 0);
  EXPECT_EQ(seen->secondary, nullptr);
}

TEST_F(DsoundDevice, CloseRightAfterOpenWaitsForTheThread) {
  for (int i = 0; i < 20; ++i) {
    dsounddevice d;
    ASSERT_EQ(d.open(), 0);
    EXPECT_EQ(d.close(), 0);
    // The device is destroyed at the end of each round, and destroying a std::thread that is still
    // joinable would end the process.
    EXPECT_FALSE(d.thread.joinable());
  }
}

TEST(DsoundDeviceWithoutOutput, OpenFailsAndCloseIsHarmless) {
  UseHeadlessAudioOutput();
  SetHeadlessAudioAvailable(false);
  dsounddevice device;
  EXPECT_NE(device.open(), 0);
  EXPECT_EQ(device.running, 0);
  EXPECT_EQ(device.close(), 0);
  dsounddevice never_opened;
  EXPECT_EQ(never_opened.close(), 0);
  EXPECT_EQ(mx_open_device(mx_new_dsound_device()), -1);
}

}  // namespace
