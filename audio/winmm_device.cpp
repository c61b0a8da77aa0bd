#include "audio/winmm_device.h"

#include <cstdio>
#include <cstring>

namespace sonvra {

winmmdevice::~winmmdevice() {
  close();
}

int winmmdevice::open() {
  fragment_samples = WINMM_FRAGMENT_SAMPLES;
  mixer = std::make_unique<sonvra::mixer>(fragment_samples);
  wave_out = TWaveOutput::Open();
  if (!wave_out) return 1;
  sample_bytes = 2;
  mixer->output_rate = AUDIO_OUTPUT_RATE;
  mixer->output_channels = AUDIO_OUTPUT_CHANNELS;
  ring_bytes = static_cast<uint32_t>(RING_FRAGMENTS * fragment_samples * sample_bytes);
  ring.reset(new uint8_t[ring_bytes]());
  restart_countdown = 0;
  running = 1;
  lead_fragments = FIRST_LEAD_FRAGMENTS;
  written = 0;
  refill();
  submit_ring();
  timer_ = std::make_unique<TOneShotTimer>(&winmmdevice::tick, this);
  timer_id = timer_->Schedule(REFILL_PERIOD_MS);
  return 0;
}

// Timer thread: one refill, then the next link of the chain unless the device is closing.
void winmmdevice::tick(void* device) {
  auto* self = static_cast<winmmdevice*>(device);
  self->refill();
  if (self->running) self->timer_id = self->timer_->Schedule(REFILL_PERIOD_MS);
}

void winmmdevice::submit_ring() {
  if (!wave_out->WriteLooping(ring.get(), ring_bytes)) {
    std::puts("waveOutWrite error");
    std::fflush(stdout);
  }
}

void winmmdevice::zero_ring() {
  std::memset(ring.get(), 0, ring_bytes);
}

void winmmdevice::refill() {
  if (!running) return;
  if (restart_countdown != 0) {
    if (--restart_countdown != 0) return;
    submit_ring();
  }
  uint64_t position = 0;
  if (!wave_out->PlayPosition(position) || position > POSITION_LIMIT_BYTES) {
    // The ring starts over with its lead already mixed, as at opening: an empty ring would play
    // silence and be taken for an underrun at the next tick.
    wave_out->Reset();
    written = 0;
    zero_ring();
    fill_ahead(0);
    submit_ring();
    return;
  }
  const int played = static_cast<int>(position / static_cast<uint64_t>(sample_bytes));
  if (played != 0 && played + 2 * fragment_samples > written) {
    // Underrun: fewer than two fragments were left ahead of the play position. Stop, stay
    // silent for a while, then start over with a longer lead. The output stops before the ring
    // is cleared so that nothing reads the ring while it changes.
    wave_out->Reset();
    zero_ring();
    restart_countdown = RESTART_TICKS;
    if (lead_fragments <= MAX_LEAD_FRAGMENTS - 1) lead_fragments += 2;
    written = lead_fragments * fragment_samples * 2;
    return;
  }
  fill_ahead(played);
}

// Timer thread: mixes fragments until the lead stands ahead of the play position.
void winmmdevice::fill_ahead(int played) {
  while (written < played + lead_fragments * fragment_samples) {
    const int fragment = (written / fragment_samples) % RING_FRAGMENTS;
    auto* dst = reinterpret_cast<int16_t*>(ring.get()) + fragment * fragment_samples;
    mixer->render_s16(dst, fragment_samples);
    wave_out->RingWritten();
    written += fragment_samples;
  }
}

int winmmdevice::close() {
  running = 0;
  // Stopping the timer waits for a refill in progress and drops the pending link; the object
  // stays until then because that refill may still schedule on it.
  if (timer_) timer_->Stop();
  timer_.reset();
  timer_id = 0;
  if (mixer) mixer->flush();
  if (wave_out) {
    wave_out->Reset();
    wave_out.reset();
    ring.reset();
    ring_bytes = 0;
  }
  return 0;
}

std::unique_ptr<audiodevice> mx_new_winmm_device() {
  return std::make_unique<winmmdevice>();
}

}  // namespace sonvra
