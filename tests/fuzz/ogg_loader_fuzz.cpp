// The Ogg Vorbis loader over untrusted bytes. It must answer null for anything it cannot
// decode, without raising; a sample it does answer must be complete and consistent.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/audio_sample_format.h"
#include "audio/ogg_loader.h"
#include "tests/fuzz/checksum_repair.h"
#include "tests/fuzz/fuzz_input.h"

namespace {
// Constructing a loader registers it for good, so there is one for the whole run.
TRef<TAudioSampleLoaderOGG>& Loader() {
  static TRef<TAudioSampleLoaderOGG> loader;
  return loader;
}
}  // namespace

// When ov_open_callbacks gives up on a damaged stream, libvorbisfile 1.3.7 loses what it had
// allocated so far (8 bytes of a header, or whole Vorbis setups of a chained file, as a plain
// C program calling the library shows); nothing outside the library can free it. Leak checks
// skip memory the two libraries allocated: their frames have no frame pointers, so the stack
// cannot name the call.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libvorbisfile.so\nleak:libvorbis.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Loader() = MakeRef<TAudioSampleLoaderOGG>();
  return 0;
}

namespace {

void CheckSample(const TRef<TAudioSample>& sample) {
  if (sample == nullptr) return;
  int32_t channels = 0;
  if (sample->sampleFormat == AUDIOFMT_MONO_S16_LE) channels = 1;
  if (sample->sampleFormat == AUDIOFMT_STEREO_S16_LE) channels = 2;
  if (channels == 0) FuzzFailure("sample format is not 16-bit mono or stereo");
  if (sample->frameCount < 0 || sample->sampleRate <= 0) FuzzFailure("sample has no length");
  if (int64_t{sample->frameCount} * 2 * channels != sample->ownedBytes)
    FuzzFailure("sample memory does not match its frames");
}

// Null, a sample, or a stream format error saying why the data was refused; nothing else.
void Load(const uint8_t* data, size_t size) {
  TRef<TAudioSample> sample;
  try {
    sample = Loader()->TryLoad(InputStream(data, size));
  } catch (const TStreamFormatException& refused) {
    if (refused.Message().empty()) FuzzFailure("refused without saying why");
    return;
  }
  CheckSample(sample);
}

}  // namespace

// The bytes as they came, then with every page checksum put right.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Load(data, size);
  std::vector<uint8_t> repaired(data, data + size);
  RepairOggPageChecksums(repaired);
  if (!std::equal(repaired.begin(), repaired.end(), data)) Load(repaired.data(), repaired.size());
  return 0;
}
