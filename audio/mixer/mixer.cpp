#include "audio/mixer/mixer.h"

#include <algorithm>
#include <limits>

#include "audio/mixer/mix_clock.h"
#include "audio/mixer/music_feed.h"

namespace sonvra {

namespace {

constexpr auto relaxed = std::memory_order_relaxed;

// Devices use a few thousand entries; the bound keeps a whole silent block's advance inside
// the 64-bit position.
constexpr int MAX_ACCUMULATOR = 1 << 20;

int accumulator_size(int entries) {
  return std::clamp(entries, 0, MAX_ACCUMULATOR);
}

// Game thread, with no pass running: frees a sound object and what it still holds.
void destroy_sound(sound* s) {
  release_pcm_sample(s->sample.load(relaxed));
  if (s->feed) s->feed->voice_done.store(true, std::memory_order_release);
  delete s->dead_sample;
  delete s;
}

// Game thread, with no pass running: frees every sound of a list linked through next.
void destroy_list(sound* head) {
  while (head) {
    sound* next = head->next;
    destroy_sound(head);
    head = next;
  }
}

}  // namespace

mixer::mixer(int accumulator_entries)
    : accumulator(new int32_t[accumulator_size(accumulator_entries)]()),
      accumulator_length(accumulator_size(accumulator_entries)),
      kernels(&default_mix_kernels()),
      clock(&mix_clock_ms) {}

mixer::~mixer() {
  destroy_list(active);
  destroy_list(overflow_);
  sound* s = nullptr;
  while (incoming.pop(s)) destroy_sound(s);
  while (spare.pop(s)) destroy_sound(s);
}

sound* mixer::take_sound(const output* tmpl) {
  // Read the template first: it may be the very object the spare ring hands back.
  int32_t speed_value = 65536;
  int16_t gain_value = 4096, balance_value = 0, spread_value = 0;
  if (tmpl) {
    speed_value = tmpl->speed(1);
    gain_value = tmpl->gain(1);
    balance_value = tmpl->balance(1);
    spread_value = tmpl->spread(1);
  }
  sound* s = nullptr;
  if (spare.pop(s)) {
    delete s->dead_sample;
    s->dead_sample = nullptr;
    s->reset();
  } else {
    s = new sound(this);
  }
  s->speed_now.store(speed_value, relaxed);
  s->speed_target.store(speed_value, relaxed);
  s->gain_now.store(gain_value, relaxed);
  s->gain_target.store(gain_value, relaxed);
  s->balance_now.store(balance_value, relaxed);
  s->balance_target.store(balance_value, relaxed);
  s->spread_now.store(spread_value, relaxed);
  s->spread_target.store(spread_value, relaxed);
  return s;
}

sound* mixer::queue_sound(pcm_sample* sample, const output* tmpl, int status, int handle,
                          int released, music_feed* feed) {
  if (!sample || sample->channels == 0 || output_rate == 0 || incoming.full()) return nullptr;
  sound* s = take_sound(tmpl);
  sample->references.fetch_add(1, relaxed);
  s->status.store(status, relaxed);
  s->sample.store(sample, relaxed);
  s->position = 0;
  s->travelled.store(0, relaxed);
  s->queued_at = clock();
  s->handle = handle;
  s->released.store(released, relaxed);
  s->feed = feed;
  // Publishing through the ring's release store hands every field above to the mixing thread.
  incoming.push(s);
  return s;
}

// Runs on the mixing thread: no allocation, no lock. A sample whose last reference goes here is
// left on the sound for the game thread to free when it takes the object back.
void mixer::recycle_sound(sound* s) {
  pcm_sample* sample = s->sample.load(relaxed);
  // Cleared before the reference goes, so the game thread never reaches a sample it has freed.
  s->sample.store(nullptr, std::memory_order_release);
  if (sample && drop_pcm_reference(sample)) s->dead_sample = sample;
  // The last the mixing thread does with a feed: from here the decoder thread may free it.
  if (s->feed) {
    s->feed->voice_done.store(true, std::memory_order_release);
    s->feed = nullptr;
  }
  if (!spare.push(s)) {
    s->next = overflow_;
    overflow_ = s;
  }
}

void mixer::flush() {
  while (active) {
    sound* s = active;
    active = s->next;
    recycle_sound(s);
  }
}

// Runs on the mixing thread: no allocation, no lock.
int mixer::mix_pass(int count) {
  if (count == 0 || count > accumulator_length) count = accumulator_length;
  if (count < 0) return 0;

  while (overflow_ && !spare.full()) {
    sound* s = overflow_;
    overflow_ = s->next;
    spare.push(s);
  }

  const int now = clock();
  sound* s = nullptr;
  while (incoming.pop(s)) {
    s->next = active;
    active = s;
    // Unsigned arithmetic: the millisecond clock wraps. A sound stamped after this pass read
    // the clock waits longer than the latency, so that it still starts the latency after its
    // stamp; only a delay already past is cut to nothing.
    const int delay = std::max(static_cast<int>(static_cast<uint32_t>(s->queued_at) +
                                                START_LATENCY_MS - static_cast<uint32_t>(now)),
                               0);
    s->start_delay = static_cast<int>(
        std::min<int64_t>(int64_t{delay} * output_rate / 1000, std::numeric_limits<int>::max()));
  }

  sound** link = &active;
  while (sound* v = *link) {
    const int result = v->feed ? mix_stream_voice(v, accumulator.get(), count)
                               : mix_voice(v, accumulator.get(), count);
    if (result == MIX_IDLE) {
      *link = v->next;
      recycle_sound(v);
    } else if (result == MIX_ENDED) {
      if (v->released.load(std::memory_order_acquire)) {
        v->status.store(SOUND_IDLE, std::memory_order_release);
        *link = v->next;
        recycle_sound(v);
      } else {
        v->status.store(SOUND_STOPPED, std::memory_order_release);
        link = &v->next;
      }
    } else {
      link = &v->next;
    }
  }
  return count;
}

// Runs on the mixing thread: no allocation, no lock.
void mixer::render_s16(int16_t* dst, int count) {
  kernels->clip(accumulator.get(), dst, mix_pass(count));
}

}  // namespace sonvra
