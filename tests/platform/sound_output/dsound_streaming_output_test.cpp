// Windows' DirectSound buffer, which the headless output does not stand in for. Under Wine it
// needs a sound device (an ALSA configuration whose default PCM is null will do); without one,
// or with DirectSound disabled, the tests skip. Wine's device plays faster than real time, so
// only progress is checked.
#ifdef _WIN32
#include <gtest/gtest.h>

#include "platform/streaming_output.h"
#include "platform/windows/sound_outputs.h"
#include "tests/support/output_progress.h"

namespace {

constexpr uint32_t FRAGMENT_BYTES = 8192;
constexpr uint32_t BUFFER_BYTES = 4 * FRAGMENT_BYTES;

class DirectSoundOutput : public testing::Test {
 protected:
  void SetUp() override {
    // The headless switch lasts for the process, and an earlier test in it may have set it; or
    // SDL_AUDIODRIVER names an SDL output.
    if (UseStandInSoundOutputs()) GTEST_SKIP() << "the stand-in outputs are in use";
    if (!StreamingOutputAvailable()) GTEST_SKIP() << "no DirectSound";
    output = TStreamingOutput::Create(BUFFER_BYTES);
    if (!output) GTEST_SKIP() << "no DirectSound device";
  }
  uint32_t cursor() const {
    uint32_t at = 0;
    EXPECT_TRUE(output->CurrentPosition(at));
    return at;
  }

  std::unique_ptr<TStreamingOutput> output;
};

TEST_F(DirectSoundOutput, StartsStoppedAndSilentAtCursorZero) {
  EXPECT_EQ(output->BufferBytes(), BUFFER_BYTES);
  EXPECT_EQ(cursor(), 0u);
  uint8_t* first = nullptr;
  uint8_t* second = nullptr;
  uint32_t firstBytes = 0;
  uint32_t secondBytes = 0;
  ASSERT_TRUE(output->Lock(0, BUFFER_BYTES, first, firstBytes, second, secondBytes));
  EXPECT_EQ(firstBytes, BUFFER_BYTES);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(secondBytes, 0u);
  for (uint32_t i = 0; i < firstBytes; ++i) ASSERT_EQ(first[i], 0) << i;
  EXPECT_TRUE(output->Unlock());
  EXPECT_FALSE(output->Unlock());
}

TEST_F(DirectSoundOutput, ALockPastTheEndWrapsAndASecondLockIsRefused) {
  uint8_t* first = nullptr;
  uint8_t* second = nullptr;
  uint32_t firstBytes = 0;
  uint32_t secondBytes = 0;
  ASSERT_TRUE(
      output->Lock(3 * FRAGMENT_BYTES, 2 * FRAGMENT_BYTES, first, firstBytes, second, secondBytes));
  EXPECT_EQ(firstBytes, FRAGMENT_BYTES);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(secondBytes, FRAGMENT_BYTES);
  EXPECT_FALSE(output->Lock(0, 4, first, firstBytes, second, secondBytes));
  EXPECT_TRUE(output->Unlock());
  EXPECT_FALSE(output->Lock(BUFFER_BYTES, 4, first, firstBytes, second, secondBytes));
  EXPECT_FALSE(output->Lock(0, BUFFER_BYTES + 4, first, firstBytes, second, secondBytes));
}

TEST_F(DirectSoundOutput, PlayingMovesTheCursorAndSetsTheEventAtEachNotification) {
  TAudioEvent event;
  const uint32_t offsets[] = {0, FRAGMENT_BYTES, 2 * FRAGMENT_BYTES, 3 * FRAGMENT_BYTES};
  ASSERT_TRUE(output->SetNotificationPositions(offsets, 4, event));
  ASSERT_TRUE(output->Play());
  EXPECT_FALSE(output->SetNotificationPositions(offsets, 4, event));
  // Several wake-ups: the event comes at every fragment boundary, lap after lap.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(event.Wait(2000)) << i;
  EXPECT_TRUE(outtest::wait_for([&] { return cursor() != 0; }));
  EXPECT_TRUE(output->Stop());
  const uint32_t stopped = cursor();
  EXPECT_LT(stopped, BUFFER_BYTES);
  EXPECT_EQ(cursor(), stopped);
}

TEST_F(DirectSoundOutput, NotificationsMustLieInTheBufferAndBeFew) {
  TAudioEvent event;
  const uint32_t outside[] = {BUFFER_BYTES};
  EXPECT_FALSE(output->SetNotificationPositions(outside, 1, event));
  const uint32_t five[] = {0, 4, 8, 12, 16};
  EXPECT_FALSE(output->SetNotificationPositions(five, 5, event));
}

}  // namespace
#endif
