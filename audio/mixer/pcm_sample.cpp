#include "audio/mixer/pcm_sample.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace sonvra {

pcm_sample::~pcm_sample() {
  std::free(data);
}

pcm_sample* make_pcm_sample(int frames, int bits, int channels, int frequency, const void* pcm,
                            int loop_mode) {
  if (frames < 0 || (bits != 8 && bits != 16) || channels < 0 || channels > 2) return nullptr;
  const int frame_bytes = channels * std::max(bits, 8) / 8;
  const int64_t byte_count = int64_t{frames} * frame_bytes;
  if (byte_count + frame_bytes > PCM_SAMPLE_MAX_BYTES) return nullptr;

  auto* sample = new pcm_sample;
  sample->frequency = frequency;
  sample->channels = channels;
  sample->bits = bits;
  sample->frame_bytes = frame_bytes;
  sample->frame_count = frames;
  sample->byte_count = static_cast<int>(byte_count);
  sample->allocated_bytes = sample->byte_count + frame_bytes;
  // malloc storage holds the int16 frames the mixer reads, and is never null.
  sample->data = static_cast<uint8_t*>(
      std::malloc(static_cast<size_t>(sample->allocated_bytes) + PCM_SAMPLE_SLACK));
  if (!sample->data) {
    delete sample;
    return nullptr;
  }
  std::memset(sample->data + sample->allocated_bytes, 0, PCM_SAMPLE_SLACK);
  sample->write_ptr = sample->data;
  if (pcm && frames > 0) {
    std::memcpy(sample->data, pcm, sample->byte_count);
    sample->frames_written = frames;
    sample->write_ptr = sample->data + (sample->frames_written % frames) * frame_bytes;
  } else {
    // Frames not copied yet play as silence rather than whatever the heap held.
    std::memset(sample->data, bits == 8 ? 128 : 0, sample->byte_count);
  }
  sample->looped = loop_mode;
  if (frames > 0) {
    const uint8_t* guard_source =
        loop_mode ? sample->data : sample->data + sample->byte_count - frame_bytes;
    std::memcpy(sample->data + sample->byte_count, guard_source, frame_bytes);
  }
  return sample;
}

bool drop_pcm_reference(pcm_sample* sample) {
  return sample->references.fetch_sub(1, std::memory_order_acq_rel) == 1;
}

void release_pcm_sample(pcm_sample* sample) {
  if (sample && drop_pcm_reference(sample)) delete sample;
}

}  // namespace sonvra
