/*
 * Exercises the block of PCM data that loaders and drivers exchange: how it is allocated, wrapped,
 * duplicated and converted between formats. A sample either owns its memory, with ownedBytes
 * giving the size, or borrows it from the caller, with ownedBytes at -1. Duplicating a borrowed
 * sample gives one that owns its memory.
 */
#include "audio/audio_sample.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/exceptions.h"

TEST(AudioSample, FreshSampleIsAllZero) {
  TAudioSample s;
  EXPECT_EQ(s.pcm, nullptr);
  EXPECT_EQ(s.frameCount, 0);
  EXPECT_EQ(s.sampleRate, 0);
  EXPECT_EQ(s.sampleFormat, 0);
  EXPECT_EQ(s.ownedBytes, 0);
}

TEST(AudioSample, AllocateOwnsFramesTimesFrameBytes) {
  auto s = AllocAudioSample(10, 22050, AUDIOFMT_STEREO_S16_LE);
  EXPECT_NE(s->pcm, nullptr);
  EXPECT_EQ(s->frameCount, 10);
  EXPECT_EQ(s->sampleRate, 22050);
  EXPECT_EQ(s->sampleFormat, AUDIOFMT_STEREO_S16_LE);
  // A frame of 16-bit stereo takes 2 * 2 = 4 bytes, so 10 frames take 40.
  EXPECT_EQ(s->ownedBytes, 40);
  EXPECT_EQ(AllocAudioSample(0, 8000, AUDIOFMT_NONE)->ownedBytes, 0);
}

TEST(AudioSample, WrappedMemoryIsNeitherCopiedNorFreed) {
  std::vector<uint8_t> memory = {1, 2, 3, 4};
  {
    auto s = WrapAudioSampleMemory(memory.data(), 2, 11025, AUDIOFMT_MONO_S16_BE);
    EXPECT_EQ(s->pcm, memory.data());
    EXPECT_EQ(s->ownedBytes, -1);
  }
  // The wrapper is gone by now; the vector still owns these bytes and must be able to use them and
  // free them itself.
  memory[0] = 7;
  EXPECT_EQ(memory[0], 7);
}

TEST(AudioSample, DuplicateCopiesIntoNewMemory) {
  std::vector<uint8_t> memory = {1, 2, 3, 4, 5, 6};
  auto wrapped = WrapAudioSampleMemory(memory.data(), 3, 44100, AUDIOFMT_STEREO_U8);
  auto copy = wrapped->Duplicate();
  EXPECT_NE(copy->pcm, memory.data());
  // 3 frames * 2 channels * 1 byte = 6, counted as owned although the source only borrowed its
  // memory.
  EXPECT_EQ(copy->ownedBytes, 6);
  EXPECT_EQ(copy->sampleRate, 44100);
  EXPECT_EQ(std::memcmp(copy->pcm, memory.data(), 6), 0);
}

TEST(AudioSample, ToFormatConverts) {
  // Two big-endian samples, 0x1234 and 0xFFFE; conversion swaps the bytes within each pair and
  // keeps the order of the pairs.
  std::vector<uint8_t> memory = {0x12, 0x34, 0xFF, 0xFE};
  auto be = WrapAudioSampleMemory(memory.data(), 2, 8000, AUDIOFMT_MONO_S16_BE);
  auto le = be->ToFormat(AUDIOFMT_MONO_S16_LE);
  EXPECT_EQ(le->sampleFormat, AUDIOFMT_MONO_S16_LE);
  EXPECT_EQ(le->frameCount, 2);
  EXPECT_EQ(le->sampleRate, 8000);
  EXPECT_EQ(std::vector<uint8_t>(le->pcm, le->pcm + 4),
            (std::vector<uint8_t>{0x34, 0x12, 0xFE, 0xFF}));
  EXPECT_THROW(be->ToFormat(12), TRuntimeException);
}

TEST(AudioSample, ToFormatOutsideTheKnownFormatsIsAnUnimplementedConversion) {
  std::vector<uint8_t> memory = {1, 2, 3, 4};
  auto sample = WrapAudioSampleMemory(memory.data(), 2, 8000, AUDIOFMT_MONO_S16_LE);
  for (int32_t format : {AUDIOFMT_NONE, 7, 12, -1}) {
    try {
      sample->ToFormat(format);
      ADD_FAILURE() << format;
    } catch (const TRuntimeException& e) {
      EXPECT_EQ(e.Message(), Str("Unimplemented sample format conversion")) << format;
    }
  }
  // A sample without a format still copies to its own format.
  auto none = AllocAudioSample(0, 8000, AUDIOFMT_NONE);
  // Asking for the format a sample already has needs no conversion, which is why AUDIOFMT_NONE
  // works here and raises above.
  EXPECT_EQ(none->ToFormat(AUDIOFMT_NONE)->sampleFormat, AUDIOFMT_NONE);
}

TEST(AudioSample, BadShapesRaiseInsteadOfAllocating) {
  // The last two cases are about size. 0x7FFFFFFF frames of 4 bytes overflow 32 bits, while (1 <<
  // 28) + 1 frames come to 1073741828 bytes, which would still fit an int32_t and is refused all
  // the same.
  const struct {
    int32_t frames;
    int32_t format;
  } cases[] = {{-1, AUDIOFMT_MONO_U8},
               {10, 7},
               {10, -3},
               {0x7FFFFFFF, AUDIOFMT_STEREO_S16_LE},
               {(1 << 28) + 1, AUDIOFMT_STEREO_S16_BE}};
  for (const auto& c : cases) {
    EXPECT_THROW(AllocAudioSample(c.frames, 44100, c.format), TRuntimeException) << c.frames;
    // Wrapping applies the same shape checks although it allocates nothing.
    EXPECT_THROW(WrapAudioSampleMemory(nullptr, c.frames, 44100, c.format), TRuntimeException);
  }
}
