#pragma once

#include <atomic>
#include <cstdint>

namespace sonvra {

// PCM frames the mixer plays, shared by reference count between the game thread and the mixing
// thread. 8-bit data is unsigned (128 = silence), 16-bit data signed native-endian. One guard
// frame follows the last frame so that interpolation may read one frame past it, and
// PCM_SAMPLE_SLACK zero bytes follow that, outside allocated_bytes, so that vector loops may load
// whole vectors near the last element.
struct pcm_sample {
  int frequency = 0;
  int channels = 0;
  int bits = 0;
  int frame_count = 0;
  int frame_bytes = 0;
  int byte_count = 0;
  int frames_written = 0;
  int looped = 0;
  uint8_t* data = nullptr;
  uint8_t* write_ptr = nullptr;
  int allocated_bytes = 0;
  std::atomic<int> references{1};

  pcm_sample() = default;
  pcm_sample(const pcm_sample&) = delete;
  pcm_sample& operator=(const pcm_sample&) = delete;
  ~pcm_sample();
};

constexpr int PCM_SAMPLE_SLACK = 32;

// Largest buffer a sample may own; also keeps every 32.32 position of the mixer in range.
constexpr int PCM_SAMPLE_MAX_BYTES = 1 << 30;

// A new sample with one reference, its frames copied from pcm when given. None when the shape is
// not one the mixer plays (bits 8 or 16, channels 0 to 2, no negative count) or too large.
pcm_sample* make_pcm_sample(int frames, int bits, int channels, int frequency, const void* pcm,
                            int loop_mode);

// Drops one reference; true when it was the last, so the caller now owns the record and must
// destroy it. Lets the mixing thread give up a reference without freeing memory itself.
bool drop_pcm_reference(pcm_sample* sample);

// Drops one reference and frees the sample with its last one. Never called on the mixing thread.
void release_pcm_sample(pcm_sample* sample);

}  // namespace sonvra
