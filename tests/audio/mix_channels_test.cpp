#include "audio/mixer/mix_channels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "audio/mixer/mix_fixed_point.h"
#include "mix_test_support.h"

using namespace sonvra;
using mixtest::fake_now;
using mixtest::manual_device;
using mixtest::render;

namespace {

// Opens a hand-rendered device and gives access to its mixer.
class Channels : public ::testing::Test {
 protected:
  // The interface takes ownership; the raw pointer kept here serves to reach the mixer until
  // TearDown closes the device.
  void SetUp() override {
    auto d = std::make_unique<manual_device>();
    device = d.get();
    ASSERT_EQ(mx_open_device(std::move(d)), 0);
  }
  void TearDown() override { mx_close_device(); }

  mixer& mix() { return *device->mixer; }
  // Renders one block after the start latency has passed.
  std::vector<int16_t> pass(int count = 2048) {
    // Without moving the clock, a sound queued just before would not be due at the start of the
    // block, and the checks on out[0] would read silence. The default count of 2048 entries is
    // 1024 stereo frames.
    fake_now += START_LATENCY_MS + 5;
    return render(mix(), count);
  }
  pcm_sample* constant_sample(int16_t value, int frames = 8192, int loop = 0) {
    std::vector<int16_t> pcm(2 * frames, value);
    return mx_create_sample(frames, 16, 2, 44100, pcm.data(), loop);
  }

  manual_device* device = nullptr;
};

}  // namespace

TEST_F(Channels, HandlesCarryIndexAndSerial) {
  const int first = mx_new_channel();
  // The low 12 bits are the slot and the rest is the serial: 8193 is 2 * 4096 + 1. Freeing and
  // taking slot 1 again raises the serial to 3, giving 12289, so the first handle no longer
  // matches.
  EXPECT_EQ(first, 8193);
  mx_free_channel(first);
  const int again = mx_new_channel();
  EXPECT_EQ(again, 12289);
  EXPECT_EQ(mx_channel_status(first), 0);
  EXPECT_EQ(mx_channel_status(again), SOUND_STOPPED);
}

TEST_F(Channels, The4096thChannelIsRefused) {
  std::set<int> handles;
  // Slot 0 is not handed out, which leaves one channel fewer than there are slots and keeps 0 free
  // to mean failure.
  for (int i = 0; i < CHANNEL_SLOTS - 1; ++i) handles.insert(mx_new_channel());
  EXPECT_EQ(handles.size(), static_cast<size_t>(CHANNEL_SLOTS - 1));
  EXPECT_EQ(handles.count(0), 0u);
  EXPECT_EQ(mx_new_channel(), 0);
}

TEST_F(Channels, NeverIssuedHandleIsNotValid) {
  // Index 4095 ends the fresh free list; its handle was never handed out.
  EXPECT_EQ(mx_channel_status(8191), 0);
  mx_free_channel(8191);
  std::set<int> indices;
  for (int i = 0; i < CHANNEL_SLOTS - 1; ++i) indices.insert(mx_new_channel() & 0xFFF);
  EXPECT_EQ(indices.size(), static_cast<size_t>(CHANNEL_SLOTS - 1));
  EXPECT_EQ(indices.count(0), 0u);
  EXPECT_EQ(mx_new_channel(), 0);
}

TEST_F(Channels, StaleHandleFreesNothing) {
  pcm_sample* s = constant_sample(1000);
  const int old = mx_new_channel();
  mx_free_channel(old);
  const int owner = mx_new_channel();
  ASSERT_EQ(owner & 0xFFF, old & 0xFFF);
  ASSERT_EQ(mx_play(s, 0, owner), owner);
  mx_free_channel(old);
  EXPECT_EQ(mx_channel_status(owner), SOUND_PLAYING);
  // Slot 1 still belongs to the owner; had the stale handle freed it, the next channel would have
  // been slot 1 again and not 2.
  EXPECT_EQ(mx_new_channel() & 0xFFF, 2);
  EXPECT_EQ(pass()[0], 1000);
  mx_release_sample(s);
}

TEST_F(Channels, StatusOfAStoppedChannelIsZeroAndItPlaysNothing) {
  pcm_sample* s = constant_sample(1000);
  const int h = mx_play(s, 0, mx_new_channel());
  ASSERT_NE(h, 0);
  EXPECT_EQ(mx_channel_status(h), SOUND_PLAYING);
  mx_stop_channel(h);
  EXPECT_EQ(mx_channel_status(h), 0);
  // Stopping ends the handle along with the sound, so playing on it fails. A sound that merely
  // runs out leaves its channel valid.
  EXPECT_EQ(mx_play(s, 0, h), 0);
  EXPECT_EQ(pass(), std::vector<int16_t>(2048, 0));
  EXPECT_EQ(mix().active, nullptr);
  mx_release_sample(s);
}

TEST_F(Channels, PlayWithoutHandleThatCannotQueueGivesItsHandleBack) {
  pcm_sample* s = constant_sample(1000);
  // Fills the mixer's queue; a ring of this size holds one entry fewer than its length.
  for (int i = 0; i < RING_SIZE - 1; ++i)
    ASSERT_NE(mix().queue_sound(s, nullptr, SOUND_PLAYING), nullptr);
  EXPECT_EQ(mx_play(s, 0, 0), 0);
  int handles = 0;
  while (mx_new_channel() != 0) ++handles;
  // mx_play took a channel before it found the queue full; a count one lower here would mean that
  // it kept it.
  EXPECT_EQ(handles, CHANNEL_SLOTS - 1);
  mx_release_sample(s);
}

TEST_F(Channels, PlayingOnABusyChannelStopsItAndKeepsItsParameters) {
  pcm_sample* s = constant_sample(1600);
  const int h = mx_new_channel();
  mx_set_channel_gain(h, 0.5f);
  mx_set_channel_balance(h, -0.5f);
  ASSERT_EQ(mx_play(s, 0, h), h);
  auto out = pass();
  // Gain 0.5 takes 1600 to 800 on both sides, and balance -0.5 then halves the right side to 400.
  EXPECT_EQ(out[0], 800);
  EXPECT_EQ(out[1], 400);
  // Remembered before the second play, which marks this sound stopped; the mixer takes it off the
  // active list only in the next pass.
  sound* first = mix().active;
  ASSERT_EQ(mx_play(s, 0, h), h);
  EXPECT_EQ(first->status.load(), SOUND_STOPPED);
  out = pass();
  EXPECT_EQ(out[0], 800);
  EXPECT_EQ(out[1], 400);
  EXPECT_EQ(mix().active->next, nullptr);
  mx_release_sample(s);
}

TEST_F(Channels, ParametersOfAFreshChannelApplyFromTheFirstFrame) {
  // Mono at 22050 Hz with speed 2 advances one source frame per output frame, so a pass of 1024
  // frames ends at position 1024. Gain 0.25 makes 800 of 3200, and spread -1 inverts the right
  // side.
  pcm_sample* s = mx_create_sample(2048, 16, 1, 22050, std::vector<int16_t>(2048, 3200).data(), 0);
  const int h = mx_new_channel();
  mx_set_channel_gain(h, 0.25f);
  mx_set_channel_speed(h, 2.0f);
  mx_set_channel_spread(h, -1.0f);
  ASSERT_EQ(mx_play(s, 0, h), h);
  const auto out = pass();
  EXPECT_EQ(out[0], 800);
  EXPECT_EQ(out[1], -800);
  EXPECT_EQ(mx_channel_position(h), 1024);
  mx_release_sample(s);
}

TEST_F(Channels, SoundWithoutChannelPlaysToItsEndAndIsRecycled) {
  pcm_sample* s = constant_sample(1000, 100);
  const int h = mx_play(s, 0, 0);
  EXPECT_EQ(h, 8193);
  pass();
  EXPECT_EQ(mix().active, nullptr);
  // The 100 frames run out within the pass. As no channel was named, the sound goes back to the
  // mixer and the handle reads idle, not stopped.
  EXPECT_EQ(mx_channel_status(h), SOUND_IDLE);
  mx_free_channel(h);
  mx_release_sample(s);
}

TEST_F(Channels, RecycledSoundReusedElsewhereIsNotReachedThroughItsOldHandle) {
  pcm_sample* s = constant_sample(1000, 100);
  const int old = mx_play(s, 0, 0);
  pass();
  const int other = mx_play(s, 0, 0);
  ASSERT_NE(other, old);
  // The old handle was not freed, but the sound it once played now serves the other channel;
  // holding or freeing through it must leave that one alone.
  mx_hold_channel(old, 1);
  mx_free_channel(old);
  EXPECT_EQ(mx_channel_status(other), SOUND_PLAYING);
  EXPECT_EQ(pass()[0], 1000);
  mx_release_sample(s);
}

TEST_F(Channels, FreeingTheHandleOfALoopingSoundLeavesItLooping) {
  pcm_sample* s = constant_sample(700, 100, -1);
  const int h = mx_play(s, 0, 0);
  ASSERT_NE(h, 0);
  mx_free_channel(h);
  // Entry 2046 is the left side of the last of 1024 frames, some ten laps into the 100-frame loop.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pass()[2046], 700);
  mx_close_device();
  // The one reference left is the test's own; closing the device made the mixer give up its share.
  EXPECT_EQ(s->references.load(), 1);
  mx_release_sample(s);
}

TEST_F(Channels, HoldAndContinue) {
  pcm_sample* s = constant_sample(1000);
  // The second argument starts the sound on hold: it is queued, but its position does not move
  // until it is continued.
  const int h = mx_play(s, 1, mx_new_channel());
  EXPECT_EQ(mx_channel_status(h), SOUND_PLAYING | SOUND_PAUSED);
  EXPECT_EQ(pass()[0], 0);
  EXPECT_EQ(mx_channel_position(h), 0);
  mx_hold_channel(h, 0);
  EXPECT_EQ(mx_channel_status(h), SOUND_PLAYING);
  EXPECT_EQ(pass()[0], 1000);
  EXPECT_EQ(mx_channel_position(h), 1024);
  mx_hold_channel(h, 1);
  pass();
  EXPECT_EQ(mx_channel_position(h), 1024);
  mx_release_sample(s);
}

TEST_F(Channels, ExplicitChannelKeepsItsEndedSoundStopped) {
  pcm_sample* s = constant_sample(1000, 100);
  const int h = mx_play(s, 0, mx_new_channel());
  pass();
  // With a named channel the ended sound stays attached, so its final position can still be read
  // until the channel is stopped.
  EXPECT_EQ(mx_channel_status(h), SOUND_STOPPED);
  EXPECT_EQ(mx_channel_position(h), 100);
  mx_stop_channel(h);
  pass();
  EXPECT_EQ(mix().active, nullptr);
  mx_release_sample(s);
}

TEST_F(Channels, LoopedSampleStartsLooping) {
  pcm_sample* s = constant_sample(1000, 10, 1);
  const int h = mx_play(s, 0, mx_new_channel());
  EXPECT_EQ(mx_channel_status(h), SOUND_LOOPING);
  pass();
  EXPECT_EQ(mx_channel_status(h), SOUND_LOOPING);
  mx_release_sample(s);
}

TEST_F(Channels, ZeroAndInvalidHandlesDoNothing) {
  // 1 and 4096 carry serials below the first one issued, and 8193 is the handle the next new
  // channel would get but has not been issued yet. The check after the loop shows that none of the
  // calls used up a slot or a serial.
  for (int h : {0, 1, 4096, 8193, -1}) {
    EXPECT_EQ(mx_channel_status(h), 0);
    EXPECT_EQ(mx_set_channel_gain(h, 1.0f), 0);
    EXPECT_EQ(mx_hold_channel(h, 1), 0);
    EXPECT_EQ(mx_stop_channel(h), 0);
    EXPECT_EQ(mx_channel_position(h), 0);
  }
  EXPECT_EQ(mx_new_channel(), 8193);
}

TEST(ChannelInterface, ClosedInterfaceDoesNothing) {
  EXPECT_EQ(mx_new_channel(), 0);
  EXPECT_EQ(mx_create_sample(10, 16, 2, 44100, nullptr, 0), nullptr);
  // A closed interface returns the handle it was given, unlike the 0 that a failed play gives on
  // an open one.
  EXPECT_EQ(mx_play(nullptr, 0, 77), 77);
  EXPECT_EQ(mx_channel_status(8193), 0);
  EXPECT_EQ(mx_close_device(), 0);
}

TEST(ChannelInterface, DeviceThatFailsToOpenIsClosedAndNotKept) {
  EXPECT_EQ(mx_open_device(nullptr), -1);
  auto d = std::make_unique<manual_device>(2048, 1);
  EXPECT_EQ(mx_open_device(std::move(d)), -1);
  EXPECT_EQ(mx_new_channel(), 0);
}

TEST(ChannelInterface, CloseForgetsHandlesAndReopenStartsAfresh) {
  ASSERT_EQ(mx_open_device(std::make_unique<manual_device>()), 0);
  const int h = mx_new_channel();
  mx_set_channel_gain(h, 0.5f);
  mx_close_device();
  EXPECT_EQ(mx_channel_status(h), 0);
  ASSERT_EQ(mx_open_device(std::make_unique<manual_device>()), 0);
  // Serials start again as well, so this equals the old h; a handle kept across a close could
  // reach an unrelated channel.
  EXPECT_EQ(mx_new_channel(), 8193);
  mx_close_device();
}

// One input with its expected 4.12 and 16.16 values.
struct FloatCase {
  float value;
  int16_t q12;
  int32_t q16;
};

class FixedPoint : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FixedPoint, TruncatesTowardZeroAndMarksOverflow) {
  EXPECT_EQ(q12_from_float(GetParam().value), GetParam().q12);
  EXPECT_EQ(q16_from_float(GetParam().value), GetParam().q16);
}

// The smallest value doubles as the overflow mark, so -8.0 in 4.12 and -32768.0 in 16.16, which
// fit exactly, cannot be told from an overflow.
constexpr int16_t MIN16 = std::numeric_limits<int16_t>::min();
constexpr int32_t MIN32 = std::numeric_limits<int32_t>::min();

// 0.9999 * 4096 is 4095.59 and gives 4095, the negative one -4095, so the fraction is dropped on
// both sides of zero. 7.9999 is 32767 in 4.12, while 8.0 would need 32768 and gets the mark; in
// 16.16 it still fits as 524288.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedPoint,
    ::testing::Values(FloatCase{1.0f, 4096, 65536}, FloatCase{-0.5f, -2048, -32768},
                      FloatCase{0.9999f, 4095, 65529}, FloatCase{-0.9999f, -4095, -65529},
                      FloatCase{7.9999f, 32767, 524281}, FloatCase{8.0f, MIN16, 524288},
                      FloatCase{-8.0f, -32768, -524288}, FloatCase{-9.0f, MIN16, -589824},
                      FloatCase{40000.0f, MIN16, MIN32}, FloatCase{-32768.0f, MIN16, MIN32},
                      FloatCase{NAN, MIN16, MIN32}, FloatCase{INFINITY, MIN16, MIN32}));
