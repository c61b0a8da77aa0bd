#include "audio/mixer/mix_sound.h"

namespace sonvra {

namespace {
constexpr auto relaxed = std::memory_order_relaxed;
}

sound::sound(mixer* owner_mixer) : owner(owner_mixer) {}

void sound::set_speed(int32_t value) {
  speed_target.store(value, relaxed);
  if (status.load(relaxed) & SOUND_PAUSED) speed_now.store(value, relaxed);
}

void sound::set_gain(int16_t value) {
  gain_target.store(value, relaxed);
  if (status.load(relaxed) & SOUND_PAUSED) gain_now.store(value, relaxed);
}

void sound::set_balance(int16_t value) {
  balance_target.store(value, relaxed);
  if (status.load(relaxed) & SOUND_PAUSED) balance_now.store(value, relaxed);
}

void sound::set_spread(int16_t value) {
  spread_target.store(value, relaxed);
}

int32_t sound::speed(int target) const {
  return target ? speed_target.load(relaxed) : speed_now.load(relaxed);
}

int16_t sound::gain(int target) const {
  return target ? gain_target.load(relaxed) : gain_now.load(relaxed);
}

int16_t sound::balance(int target) const {
  return target ? balance_target.load(relaxed) : balance_now.load(relaxed);
}

int16_t sound::spread(int target) const {
  return target ? spread_target.load(relaxed) : spread_now.load(relaxed);
}

int64_t sound::frames_played() const {
  const pcm_sample* s = sample.load(std::memory_order_acquire);
  // A parameter holder or a recycled sound has no sample to count frames in.
  if (!s || s->channels == 0) return 0;
  const int32_t whole = static_cast<int32_t>(travelled.load(relaxed) >> 32);
  return int64_t{whole} / s->channels;
}

void sound::reset() {
  status.store(SOUND_STOPPED, relaxed);
  handle = 0;
  released.store(0, relaxed);
  next = nullptr;
  sample.store(nullptr, relaxed);
  position = 0;
  travelled.store(0, relaxed);
  speed_now.store(65536, relaxed);
  speed_target.store(65536, relaxed);
  gain_now.store(4096, relaxed);
  gain_target.store(4096, relaxed);
  balance_now.store(0, relaxed);
  balance_target.store(0, relaxed);
  spread_now.store(0, relaxed);
  spread_target.store(0, relaxed);
  queued_at = 0;
  start_delay = 0;
  holder = false;
  feed = nullptr;
}

void sound::hold(bool paused) {
  if (paused)
    status.fetch_or(SOUND_PAUSED, std::memory_order_release);
  else
    status.fetch_and(~SOUND_PAUSED, std::memory_order_release);
}

void sound::stop() {
  int s = status.load(relaxed);
  while (s != SOUND_IDLE &&
         !status.compare_exchange_weak(s, SOUND_STOPPED, std::memory_order_release, relaxed)) {
  }
}

}  // namespace sonvra
