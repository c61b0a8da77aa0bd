#include "platform/streaming_output.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "platform/audio_playback.h"

namespace {

class StreamingOutput : public testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessAudioOutput();
    output = TStreamingOutput::Create(64);
    ASSERT_NE(output, nullptr);
  }
  std::vector<uint8_t> play(int bytes) {
    std::vector<uint8_t> out(static_cast<size_t>(bytes));
    EXPECT_TRUE(PullHeadlessAudio(out.data(), bytes));
    return out;
  }
  uint32_t cursor() const {
    uint32_t at = 0;
    EXPECT_TRUE(output->CurrentPosition(at));
    return at;
  }

  std::unique_ptr<TStreamingOutput> output;
};

TEST_F(StreamingOutput, LockSplitsWhereTheBufferWrapsAndHoldsOneLockAtATime) {
  uint8_t* first = nullptr;
  uint8_t* second = nullptr;
  uint32_t first_bytes = 0, second_bytes = 0;
  ASSERT_TRUE(output->Lock(48, 32, first, first_bytes, second, second_bytes));
  EXPECT_EQ(first_bytes, 16u);
  EXPECT_EQ(second_bytes, 16u);
  EXPECT_EQ(second + 48, first);
  EXPECT_FALSE(output->Lock(0, 4, first, first_bytes, second, second_bytes));
  EXPECT_TRUE(output->Unlock());
  EXPECT_FALSE(output->Unlock());
  ASSERT_TRUE(output->Lock(0, 64, first, first_bytes, second, second_bytes));
  EXPECT_EQ(first_bytes, 64u);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(second_bytes, 0u);
  output->Unlock();
  EXPECT_FALSE(output->Lock(64, 4, first, first_bytes, second, second_bytes));
  EXPECT_FALSE(output->Lock(0, 68, first, first_bytes, second, second_bytes));
}

TEST_F(StreamingOutput, PlaysTheBufferInALoopOnlyWhilePlaying) {
  uint8_t* first = nullptr;
  uint8_t* second = nullptr;
  uint32_t first_bytes = 0, second_bytes = 0;
  ASSERT_TRUE(output->Lock(0, 64, first, first_bytes, second, second_bytes));
  std::iota(first, first + 64, uint8_t{1});
  output->Unlock();
  EXPECT_EQ(play(8), std::vector<uint8_t>(8, 0));
  EXPECT_EQ(cursor(), 0u);
  output->Play();
  play(60);
  EXPECT_EQ(cursor(), 60u);
  EXPECT_EQ(play(8), (std::vector<uint8_t>{61, 62, 63, 64, 1, 2, 3, 4}));
  EXPECT_EQ(cursor(), 4u);
  output->Stop();
  EXPECT_EQ(play(4), std::vector<uint8_t>(4, 0));
  EXPECT_EQ(cursor(), 4u);
}

TEST_F(StreamingOutput, NotificationsSetTheEventWhenTheCursorReachesThem) {
  TAudioEvent event;
  const uint32_t offsets[] = {0, 32};
  ASSERT_TRUE(output->SetNotificationPositions(offsets, 2, event));
  output->Play();
  play(28);
  EXPECT_FALSE(event.Wait(0));
  play(4);
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(0));
  // Crossing both in one block, and then the offset the block began at, a lap later.
  play(40);
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(0));
  play(64);
  EXPECT_TRUE(event.Wait(0));
}

TEST_F(StreamingOutput, NotificationsAreFixedOnlyWhileStoppedAndWithinTheBuffer) {
  TAudioEvent event;
  const uint32_t outside[] = {64};
  EXPECT_FALSE(output->SetNotificationPositions(outside, 1, event));
  const uint32_t five[] = {0, 4, 8, 12, 16};
  EXPECT_FALSE(output->SetNotificationPositions(five, 5, event));
  output->Play();
  EXPECT_FALSE(output->SetNotificationPositions(five, 1, event));
}

TEST(StreamingOutputCreation, NeedsWholeFramesAndAnOutput) {
  UseHeadlessAudioOutput();
  EXPECT_EQ(TStreamingOutput::Create(0), nullptr);
  EXPECT_EQ(TStreamingOutput::Create(6), nullptr);
  EXPECT_EQ(TStreamingOutput::Create(1u << 30), nullptr);
  EXPECT_TRUE(StreamingOutputAvailable());
  SetHeadlessAudioAvailable(false);
  EXPECT_EQ(TStreamingOutput::Create(64), nullptr);
  EXPECT_FALSE(StreamingOutputAvailable());
}

TEST(AudioEvent, SetsWhileNobodyWaitsCountAsOneAndWaitTimesOut) {
  TAudioEvent event;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(event.Wait(30));
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(30));
  event.Set();
  event.Set();
  event.Set();
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(0));
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    event.Set();
  });
  EXPECT_TRUE(event.Wait(2000));
  setter.join();
}

}  // namespace
