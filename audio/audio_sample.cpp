/*
 * Creates PCM samples, either in memory of their own or around memory the caller keeps, and copies
 * or converts them. Both ways of making one check the shape first, and ownedBytes records which
 * kind it is for the destructor. Duplicate and ToFormat go through Allocate, so their results own
 * their memory even when the source was wrapped.
 */
#include "audio/audio_sample.h"

#include "audio/sample_conversion.h"
#include "core/exceptions.h"

namespace {

constexpr int64_t MAX_SAMPLE_BYTES = int64_t{1} << 30;

void CheckShape(int32_t frames, int32_t format) {
  // The format is checked first because it indexes the byte table on the next line.
  if (!IsAudioFormat(format)) throw TRuntimeException(Str("Invalid audio sample format"));
  // Multiplied in 64 bits: 600000000 frames of 4 bytes would overflow 32. The limit also keeps the
  // 32-bit product in Allocate in range.
  if (frames < 0 || int64_t{frames} * AUDIOFMT_BYTES[format] > MAX_SAMPLE_BYTES)
    throw TRuntimeException(Str("Invalid audio sample size"));
}

}  // namespace

TAudioSample::~TAudioSample() {
  if (ownedBytes >= 0) delete[] pcm;
}

TRef<TAudioSample> TAudioSample::Duplicate() {
  auto copy = Allocate(frameCount, sampleRate, sampleFormat);
  CopySampleRun(pcm, copy->pcm, sampleFormat, frameCount);
  return copy;
}

TRef<TAudioSample> TAudioSample::ToFormat(int32_t format) {
  // A format no conversion knows is an unimplemented conversion, not a bad sample shape.
  if (!IsAudioFormat(format))
    throw TRuntimeException(Str("Unimplemented sample format conversion"));
  auto converted = Allocate(frameCount, sampleRate, format);
  ConvertSampleRun(pcm, sampleFormat, converted->pcm, format, frameCount);
  return converted;
}

TRef<TAudioSample> TAudioSample::Allocate(int32_t frames, int32_t rate, int32_t format) {
  CheckShape(frames, format);
  auto sample = MakeRef<TAudioSample>();
  const int32_t bytes = frames * AUDIOFMT_BYTES[format];
  // If this allocation throws, pcm is still null and the destructor has nothing to free.
  sample->pcm = new uint8_t[bytes];
  sample->frameCount = frames;
  sample->sampleRate = rate;
  sample->sampleFormat = format;
  sample->ownedBytes = bytes;
  return sample;
}

TRef<TAudioSample> TAudioSample::WrapMemory(void* pcm, int32_t frames, int32_t rate,
                                            int32_t format) {
  CheckShape(frames, format);
  auto sample = MakeRef<TAudioSample>();
  sample->pcm = static_cast<uint8_t*>(pcm);
  sample->frameCount = frames;
  sample->sampleRate = rate;
  sample->sampleFormat = format;
  // The mark -1 keeps the destructor off this memory, which must outlive the sample's use of it.
  sample->ownedBytes = -1;
  return sample;
}

TRef<TAudioSample> AllocAudioSample(int32_t frames, int32_t rate, int32_t format) {
  return TAudioSample::Allocate(frames, rate, format);
}

TRef<TAudioSample> WrapAudioSampleMemory(void* pcm, int32_t frames, int32_t rate, int32_t format) {
  return TAudioSample::WrapMemory(pcm, frames, rate, format);
}
