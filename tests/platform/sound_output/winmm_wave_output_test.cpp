// Windows' own wave-out device, which the headless output does not stand in for. Under Wine it
// needs a sound device (an ALSA configuration whose default PCM is null will do); without one
// the tests skip. Wine's device plays faster than real time, so only progress is checked.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <vector>

#include "platform/wave_output.h"
#include "platform/windows/sound_outputs.h"
#include "tests/support/output_progress.h"

namespace {

// Half a second of silence: nothing is heard while the tests run.
constexpr uint32_t RING_BYTES = AUDIO_OUTPUT_RATE / 2 * AUDIO_OUTPUT_FRAME_BYTES;

class WinmmWaveOutput : public testing::Test {
 protected:
  void SetUp() override {
    // The headless switch lasts for the process, and an earlier test in it may have set it; or
    // SDL_AUDIODRIVER names an SDL output.
    if (UseStandInSoundOutputs()) GTEST_SKIP() << "the stand-in outputs are in use";
    output = TWaveOutput::Open();
    if (!output) GTEST_SKIP() << "no wave-out device";
  }
  uint64_t position() const {
    uint64_t bytes = 0;
    EXPECT_TRUE(output->PlayPosition(bytes));
    return bytes;
  }

  std::unique_ptr<TWaveOutput> output;
  std::vector<uint8_t> ring = std::vector<uint8_t>(RING_BYTES);
};

TEST_F(WinmmWaveOutput, PlaysTheRingPastItsEndAndRefusesASecondWrite) {
  EXPECT_EQ(position(), 0u);
  ASSERT_TRUE(output->WriteLooping(ring.data(), RING_BYTES));
  EXPECT_FALSE(output->WriteLooping(ring.data(), RING_BYTES));
  // Past the ring's end: the header loops rather than coming back done.
  EXPECT_TRUE(outtest::wait_for([&] { return position() > 2 * RING_BYTES; }));
}

TEST_F(WinmmWaveOutput, ResetRewindsAndTheSameRingPlaysAgain) {
  ASSERT_TRUE(output->WriteLooping(ring.data(), RING_BYTES));
  ASSERT_TRUE(outtest::wait_for([&] { return position() > 0; }));
  output->Reset();
  EXPECT_EQ(position(), 0u);
  ASSERT_TRUE(output->WriteLooping(ring.data(), RING_BYTES));
  EXPECT_TRUE(outtest::wait_for([&] { return position() > 0; }));
}

TEST_F(WinmmWaveOutput, RefusesRingsThatAreNotWholeFrames) {
  EXPECT_FALSE(output->WriteLooping(nullptr, RING_BYTES));
  EXPECT_FALSE(output->WriteLooping(ring.data(), 0));
  EXPECT_FALSE(output->WriteLooping(ring.data(), 6));
}

}  // namespace
#endif
