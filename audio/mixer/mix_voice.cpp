#include <algorithm>

#include "audio/mixer/mix_frame.h"
#include "audio/mixer/mixer.h"
#include "audio/mixer/music_feed.h"

namespace sonvra {

namespace {

constexpr auto relaxed = std::memory_order_relaxed;

// Steps beyond 256 source frames per output frame are clamped, so that no 32.32 position
// arithmetic can overflow whatever rate a sound file claims.
constexpr int64_t MAX_STEP = int64_t{1} << 24;

// Where one voice is within its sample, worked on in locals and stored once per block.
struct voice_run {
  int64_t position;
  int64_t travelled;
  int64_t inc;         // 32.32 advance per output frame, in interleaved samples
  int64_t inc_growth;  // per-frame change of inc while ramping
  int64_t end;
  int32_t va;  // volume 4.12 with 8 more fraction bits, while ramping
  int32_t va_growth;
  int32_t balance;
  int32_t spread;
  bool looping;
};

// The eight inner loops: ramped or constant, 8 or 16 bits, mono or stereo. Runs on the mixing
// thread. At a constant step the frames up to the end of the sample are known in advance, so
// they go to the instruction set's span loop without the end check, which then happens where
// the end is reached. A ramp changes the gains and the step every frame and stays plain.
template <int Bits, int Channels, bool Ramp>
int mix_frames(voice_run& run, const uint8_t* data, int32_t* acc, int frames, mix_span_fn span) {
  int32_t left = 0;
  int32_t right = 0;
  if constexpr (!Ramp) pan_gains(run.va >> 8, run.balance, run.spread, left, right);
  int64_t position = run.position;
  int64_t travelled = run.travelled;
  int64_t inc = run.inc;
  int32_t va = run.va;
  int result = MIX_CONTINUE;
  int done = 0;
  while (done < frames) {
    int n = frames - done;
    if constexpr (Ramp) {
      n = 1;
      pan_gains(static_cast<int16_t>(va >> 8), run.balance, run.spread, left, right);
      mix_frame<Bits, Channels>(data, position, left, right, acc);
      acc += 2;
      position += inc;
    } else {
      if (inc > 0) {
        const int64_t to_end = (run.end - position + inc - 1) / inc;
        if (to_end < n) n = static_cast<int>(to_end);
      }
      span(data, position, inc, left, right, acc, n);
      acc += 2 * n;
      position += inc * n;
    }
    travelled += inc * n;
    done += n;
    if constexpr (Ramp) {
      va += run.va_growth;
      inc += run.inc_growth;
    }
    if (position >= run.end) {
      if (!run.looping) {
        result = MIX_ENDED;
        break;
      }
      position %= run.end;
    }
  }
  run.position = position;
  run.travelled = travelled;
  return result;
}

using frames_fn = int (*)(voice_run&, const uint8_t*, int32_t*, int, mix_span_fn);

template <bool Ramp>
frames_fn pick_loop(int bits, int channels) {
  if (bits == 16) return channels == 1 ? &mix_frames<16, 1, Ramp> : &mix_frames<16, 2, Ramp>;
  return channels == 1 ? &mix_frames<8, 1, Ramp> : &mix_frames<8, 2, Ramp>;
}

// The frames of a block that still fall in the voice's start delay, taken off the delay.
int take_start_delay(sound* s, int frames) {
  const int delayed = std::min(s->start_delay, frames);
  s->start_delay -= delayed;
  return delayed;
}

// Where a voice stands at the start of a block, moving at its present step and gain; a ramp
// towards the requested ones is added by the caller.
voice_run start_run(const sound* s, const pcm_sample* sample, int64_t step, int32_t gain,
                    int status) {
  const int channels = sample->channels;
  return voice_run{
      .position = s->position,
      .travelled = s->travelled.load(relaxed),
      .inc = (step * channels) << 16,
      .inc_growth = 0,
      .end = int64_t{channels} * sample->frame_count << 32,
      .va = gain << 8,
      .va_growth = 0,
      .balance = s->balance_target.load(relaxed),
      .spread = s->spread_target.load(relaxed),
      .looping = (status & SOUND_LOOPING) != 0,
  };
}

// A block at no gain is skipped rather than mixed: the voice moves on as if heard, and ends or
// loops where it would have.
int fast_forward(voice_run& run, int frames) {
  const int64_t advance = run.inc * frames;
  run.position += advance;
  run.travelled += advance;
  if (run.position < run.end) return MIX_CONTINUE;
  if (!run.looping) return MIX_ENDED;
  run.position %= run.end;
  return MIX_CONTINUE;
}

}  // namespace

int64_t step_for_speed(int32_t speed, int frequency, int64_t limit) {
  // Negative speeds would move backwards out of the sample: they stand still instead.
  const int64_t step = int64_t{std::max(speed, 0)} * frequency / MIX_RATE;
  return std::clamp<int64_t>(step, 0, limit);
}

// Runs on the mixing thread: no allocation, no lock.
int mixer::mix_voice(sound* s, int32_t* acc, int count) {
  const int status = s->status.load(std::memory_order_acquire);
  if (status == SOUND_STOPPED) return MIX_ENDED;
  if (status & SOUND_PAUSED) return MIX_HELD;
  if (status == SOUND_IDLE) return MIX_IDLE;
  const pcm_sample* sample = s->sample.load(relaxed);
  if (!sample || sample->frame_count == 0) return MIX_ENDED;

  int frames = count / 2;
  const int delayed = take_start_delay(s, frames);
  frames -= delayed;
  acc += 2 * delayed;
  if (frames <= 0) return MIX_CONTINUE;

  const int32_t speed_target = s->speed_target.load(relaxed);
  // A streamed voice's window holds the frames of a pass only up to its own step.
  const int64_t limit = s->feed ? STREAM_MAX_STEP : MAX_STEP;
  const int64_t step0 = step_for_speed(s->speed_now.load(relaxed), sample->frequency, limit);
  const int64_t step1 = step_for_speed(speed_target, sample->frequency, limit);
  const int32_t g0 = s->gain_now.load(relaxed);
  const int32_t g1 = s->gain_target.load(relaxed);
  const int channels = sample->channels;
  voice_run run = start_run(s, sample, step0, g0, status);

  int result = MIX_CONTINUE;
  if (g0 != g1 || step0 != step1) {
    run.va_growth = ((g1 - g0) * 256) / frames;
    run.inc_growth = (((step1 * channels) << 16) - run.inc) / frames;
    s->gain_now.store(static_cast<int16_t>(g1), relaxed);
    s->speed_now.store(speed_target, relaxed);
    result = pick_loop<true>(sample->bits, channels)(run, sample->data, acc, frames, nullptr);
  } else if (g1 == 0) {
    s->gain_now.store(0, relaxed);
    result = fast_forward(run, frames);
  } else {
    const mix_span_fn span = kernels->span[sample->bits == 16][channels == 2];
    result = pick_loop<false>(sample->bits, channels)(run, sample->data, acc, frames, span);
  }
  s->position = run.position;
  s->travelled.store(run.travelled, relaxed);
  return result;
}

}  // namespace sonvra
