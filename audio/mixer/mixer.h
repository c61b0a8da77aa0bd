#pragma once

#include <cstdint>
#include <memory>

#include "audio/mixer/mix_kernels.h"
#include "audio/mixer/mix_output.h"
#include "audio/mixer/mix_sound.h"
#include "audio/mixer/pcm_sample.h"
#include "audio/mixer/sound_ring.h"

namespace sonvra {

// Source frames per output frame (16.16) at a speed (16.16) for a sample of that rate, at most
// limit; negative speeds stand still. Mixing thread or any other.
int64_t step_for_speed(int32_t speed, int frequency, int64_t limit);

// Every sound starts this long after it was queued, so that a pass that comes soon after
// places it at the right frame instead of at the start of the block.
constexpr int START_LATENCY_MS = 20;
// The rate speeds are measured against; the devices always run at it.
constexpr int MIX_RATE = 44100;

// The software mixer: resamples the playing sounds with linear interpolation into a 32-bit
// stereo accumulator, clipped once when rendered to 16 bits. The game thread queues sounds and
// takes sound objects; the device's mixing thread renders. They meet only through the two rings,
// the sounds' atomic fields and the samples' reference counts; nothing here locks.
class mixer : public output {
 public:
  explicit mixer(int accumulator_entries);
  ~mixer() override;
  mixer(const mixer&) = delete;
  mixer& operator=(const mixer&) = delete;

  // The mixer as an output has fixed parameters.
  void set_speed(int32_t) override {}
  void set_gain(int16_t) override {}
  void set_balance(int16_t) override {}
  void set_spread(int16_t) override {}
  int32_t speed(int) const override { return 65536; }
  int16_t gain(int) const override { return 4096; }
  int16_t balance(int) const override { return 0; }
  int16_t spread(int) const override { return 0; }
  int64_t frames_played() const override { return 0; }

  // Game thread: a sound object, reused from the spare ring when one waits there, with the
  // template's requested parameters (or the defaults without one).
  sound* take_sound(const output* tmpl);
  // Game thread: queues a sound for the next pass. handle and released are set before the
  // mixing thread can see the sound. None when the sample has no channels, the device has not
  // set a rate, or the incoming ring is full; nothing changes then.
  // A feed given makes the sound a streamed voice that plays the feed's ring through its window,
  // which is then the sample.
  sound* queue_sound(pcm_sample* sample, const output* tmpl, int status, int handle = 0,
                     int released = 0, music_feed* feed = nullptr);
  // Mixing thread (or the game thread once mixing has stopped): gives a finished sound back.
  void recycle_sound(sound* s);
  // Game thread, only while no pass can run: recycles every sound of the active list.
  void flush();

  // Mixing thread: mixes every active sound into the accumulator; count in 16-bit output
  // samples (two per stereo frame), 0 meaning accumulator_length and a longer one cut to it.
  // Answers the samples mixed, 0 for a negative count, which mixes nothing.
  int mix_pass(int count);
  // Mixing thread: mixes one sound into acc; answers a MIX_ code.
  int mix_voice(sound* s, int32_t* acc, int count);
  // Mixing thread: mixes a streamed voice into acc, copying the frames the pass needs from its
  // feed's ring into its window first; answers a MIX_ code.
  int mix_stream_voice(sound* s, int32_t* acc, int count);
  // Mixing thread: one pass, then the accumulator clipped into dst and cleared.
  void render_s16(int16_t* dst, int count);

  std::unique_ptr<int32_t[]> accumulator;
  const int accumulator_length;
  int output_rate = 0;
  int output_channels = 0;
  sound* active = nullptr;
  sound_ring<sound*> incoming;
  sound_ring<sound*> spare;
  // The loops that mix and clip, for the processor's instruction set; replaceable so that the
  // sets can be compared with each other.
  const mix_kernels* kernels;
  // The millisecond clock that stamps queued sounds and times their start; replaceable so that
  // the start delay can be tested.
  int (*clock)() = nullptr;

 private:
  // Finished sounds that found the spare ring full; moved there on the next pass.
  sound* overflow_ = nullptr;
};

}  // namespace sonvra
