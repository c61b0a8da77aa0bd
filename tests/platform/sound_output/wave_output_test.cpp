#include "platform/wave_output.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "platform/audio_playback.h"

namespace {

class WaveOutput : public testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessAudioOutput();
    output = TWaveOutput::Open();
    ASSERT_NE(output, nullptr);
    std::iota(ring, ring + sizeof ring, uint8_t{1});
  }
  std::vector<uint8_t> play(int bytes) {
    std::vector<uint8_t> out(static_cast<size_t>(bytes));
    EXPECT_TRUE(PullHeadlessAudio(out.data(), bytes));
    return out;
  }
  uint64_t position() const {
    uint64_t bytes = 0;
    EXPECT_TRUE(output->PlayPosition(bytes));
    return bytes;
  }

  std::unique_ptr<TWaveOutput> output;
  uint8_t ring[16] = {};
};

TEST_F(WaveOutput, SilentAndStillUntilARingIsWritten) {
  EXPECT_EQ(play(8), std::vector<uint8_t>(8, 0));
  EXPECT_EQ(position(), 0u);
}

TEST_F(WaveOutput, PlaysTheRingOverAndOverAndCountsEveryByte) {
  ASSERT_TRUE(output->WriteLooping(ring, sizeof ring));
  EXPECT_EQ(play(12), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(play(40)[4], 1);
  EXPECT_EQ(position(), 52u);
  // Playing already: a second write is refused.
  EXPECT_FALSE(output->WriteLooping(ring, sizeof ring));
}

TEST_F(WaveOutput, ResetStopsAndRewindsAndAWriteRestartsAtTheRingsStart) {
  ASSERT_TRUE(output->WriteLooping(ring, sizeof ring));
  play(20);
  output->Reset();
  EXPECT_EQ(position(), 0u);
  EXPECT_EQ(play(4), std::vector<uint8_t>(4, 0));
  EXPECT_EQ(position(), 0u);
  ASSERT_TRUE(output->WriteLooping(ring, sizeof ring));
  EXPECT_EQ(play(4), (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(position(), 4u);
}

TEST_F(WaveOutput, RefusesRingsThatAreNotWholeFrames) {
  EXPECT_FALSE(output->WriteLooping(nullptr, 16));
  EXPECT_FALSE(output->WriteLooping(ring, 0));
  EXPECT_FALSE(output->WriteLooping(ring, 6));
}

TEST(WaveOutputOpen, NullWithoutAnOutput) {
  UseHeadlessAudioOutput();
  SetHeadlessAudioAvailable(false);
  EXPECT_EQ(TWaveOutput::Open(), nullptr);
}

}  // namespace
