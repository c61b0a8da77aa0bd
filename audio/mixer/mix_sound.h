#pragma once

#include <atomic>
#include <cstdint>

#include "audio/mixer/mix_output.h"
#include "audio/mixer/pcm_sample.h"

namespace sonvra {

class mixer;
struct music_feed;

// Status word of a sound.
constexpr int SOUND_IDLE = 0;     // finished and given up: dropped without mixing
constexpr int SOUND_STOPPED = 1;  // stopped or ended, kept while a channel holds it
constexpr int SOUND_PLAYING = 2;  // plays once
constexpr int SOUND_LOOPING = 4;  // plays in a loop
constexpr int SOUND_PAUSED = 16;  // with playing or looping: held, not mixed

// Answers of mixer::mix_voice.
constexpr int MIX_CONTINUE = 0;
constexpr int MIX_ENDED = 1;
constexpr int MIX_IDLE = -1;
constexpr int MIX_HELD = -2;

// One voice of the mixer, or a parameter holder for a channel that plays nothing yet. Fields the
// game thread and the mixing thread both touch are atomics: each is a whole word that the other
// side sees either old or new. The status word changes by atomic read-modify-write so that a
// pause set by the game thread and an end written by the mixer never overwrite each other.
class sound : public output {
 public:
  explicit sound(mixer* owner);

  void set_speed(int32_t value) override;
  void set_gain(int16_t value) override;
  void set_balance(int16_t value) override;
  void set_spread(int16_t value) override;
  int32_t speed(int target) const override;
  int16_t gain(int target) const override;
  int16_t balance(int target) const override;
  int16_t spread(int target) const override;
  int64_t frames_played() const override;

  // Back to the state of a new object, on the game thread.
  void reset();
  // Game thread: sets or clears the pause bit.
  void hold(bool paused);
  // Game thread: marks the sound stopped unless it is already idle.
  void stop();

  mixer* const owner;
  std::atomic<int> status{SOUND_STOPPED};
  int handle = 0;
  std::atomic<int> released{0};
  sound* next = nullptr;
  std::atomic<pcm_sample*> sample{nullptr};
  // 32.32, in interleaved samples. position belongs to the mixing thread once queued;
  // travelled is read by the game thread for frames_played.
  int64_t position = 0;
  std::atomic<int64_t> travelled{0};
  std::atomic<int32_t> speed_now{65536}, speed_target{65536};
  std::atomic<int16_t> gain_now{4096}, gain_target{4096};
  std::atomic<int16_t> balance_now{0}, balance_target{0};
  std::atomic<int16_t> spread_now{0}, spread_target{0};
  int queued_at = 0;
  int start_delay = 0;

  // A channel's parameter holder: owned by its channel slot, never seen by the mixing thread.
  bool holder = false;
  // A sample whose last reference the mixing thread dropped when recycling this sound; the
  // game thread frees it when it takes the object back, so the mixing thread never frees memory.
  pcm_sample* dead_sample = nullptr;
  // A streamed voice's feed, whose window is its sample; set before the sound is queued. The
  // mixing thread lets go of it through the feed's voice_done when it recycles the sound.
  music_feed* feed = nullptr;
};

}  // namespace sonvra
