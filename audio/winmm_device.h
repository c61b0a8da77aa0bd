#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "audio/mixer/audio_device.h"
#include "platform/one_shot_timer.h"
#include "platform/wave_output.h"

namespace sonvra {

// Fragments in the looping ring, and how many the ring starts keeping ahead of the play
// position; after each underrun two more, up to MAX_LEAD_FRAGMENTS.
constexpr int RING_FRAGMENTS = 32;
constexpr int FIRST_LEAD_FRAGMENTS = 6;
constexpr int MAX_LEAD_FRAGMENTS = 10;
// Fragment length in 16-bit samples: 512 stereo frames, about 11.6 ms.
constexpr int WINMM_FRAGMENT_SAMPLES = 1024;
// Timer period, and the ticks to wait after an underrun before playing again (1.25 s).
constexpr int REFILL_PERIOD_MS = 5;
constexpr int RESTART_TICKS = 250;
// A play position past this many bytes (about 25 minutes) makes the ring start over, long
// before the output's 32-bit count on Windows would wrap (see TWaveOutput::PlayPosition).
constexpr uint64_t POSITION_LIMIT_BYTES = uint64_t{1} << 28;

// The wave-output device: one ring of 32 fragments submitted once as a looping buffer, kept
// filled a few fragments ahead of the play position by a chain of 5 ms one-shot timers.
class winmmdevice final : public audiodevice {
 public:
  winmmdevice() = default;
  ~winmmdevice() override;

  int open() override;
  int close() override;

  // Timer thread (and once at open, before the chain starts): mixes the fragments that keep
  // lead_fragments written ahead of the play position, or restarts after an underrun. Never
  // allocates or locks; its only I/O is the "waveOutWrite error" line when the output refuses
  // the ring.
  void refill();

  std::unique_ptr<TWaveOutput> wave_out;
  int fragment_samples = 0;
  int sample_bytes = 0;
  // The ring submitted as one looping buffer.
  std::unique_ptr<uint8_t[]> ring;
  uint32_t ring_bytes = 0;
  std::atomic<int> running{0};
  std::atomic<uint32_t> timer_id{0};
  // 16-bit samples written into the ring since the last restart; counters of the timer thread,
  // atomic so that others may watch them.
  std::atomic<int> written{0};
  std::atomic<int> restart_countdown{0};
  std::atomic<int> lead_fragments{0};

 private:
  static void tick(void* device);
  // Submits the ring; a refusal is reported on standard output and otherwise ignored.
  void submit_ring();
  void zero_ring();
  // Mixes fragments until lead_fragments stand written ahead of played.
  void fill_ahead(int played);

  std::unique_ptr<TOneShotTimer> timer_;
};

// A new, unopened wave-output device.
std::unique_ptr<audiodevice> mx_new_winmm_device();

}  // namespace sonvra
