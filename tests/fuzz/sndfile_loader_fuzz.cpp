// The WAV, AIFF and FLAC loader over untrusted bytes. It must answer null for anything it
// cannot decode, or refuse it with a reason; a sample it does answer must be complete and
// consistent.
#include <cstddef>
#include <cstdint>

#include "audio/audio_sample_format.h"
#include "audio/sndfile_loader.h"
#include "tests/fuzz/fuzz_input.h"

namespace {
// Constructing a loader registers it for good, so there is one for the whole run.
TRef<TAudioSampleLoaderSndFile>& Loader() {
  static TRef<TAudioSampleLoaderSndFile> loader;
  return loader;
}
}  // namespace

// Where the sum of every decoded byte goes, so that the reads are not optimised away.
volatile uint32_t fuzz_pcm_sum = 0;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Loader() = MakeRef<TAudioSampleLoaderSndFile>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TRef<TAudioSample> sample;
  try {
    sample = Loader()->TryLoad(InputStream(data, size));
  } catch (const TStreamFormatException& refused) {
    if (refused.Message().empty()) FuzzFailure("refused without saying why");
    return 0;
  }
  if (sample == nullptr) return 0;
  if (!IsAudioFormat(sample->sampleFormat) || sample->sampleFormat == AUDIOFMT_NONE ||
      sample->sampleFormat == AUDIOFMT_MONO_S16_BE ||
      sample->sampleFormat == AUDIOFMT_STEREO_S16_BE)
    FuzzFailure("sample format is not one the loader makes");
  if (sample->frameCount < 0 || sample->sampleRate < 1000 || sample->sampleRate > 384000)
    FuzzFailure("sample length or rate out of range");
  if (int64_t{sample->frameCount} * AUDIOFMT_BYTES[sample->sampleFormat] != sample->ownedBytes)
    FuzzFailure("sample memory does not match its frames");
  // Every byte is read, so that the sanitizers see a frame that was never written.
  uint32_t sum = 0;
  for (int32_t i = 0; i < sample->ownedBytes; ++i) sum += sample->pcm[i];
  fuzz_pcm_sum = sum;
  return 0;
}
