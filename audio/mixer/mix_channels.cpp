#include "audio/mixer/mix_channels.h"

#include <array>
#include <cstdint>

#include "audio/mixer/mix_fixed_point.h"

namespace sonvra {

namespace {

constexpr int INDEX_MASK = CHANNEL_SLOTS - 1;
constexpr uint32_t SERIAL_STEP = CHANNEL_SLOTS;
// next_free mark of an index that is handed out; 0 ends the free list, so the two never meet.
constexpr int ALLOCATED = -1;

struct channel_table {
  // The sound last started on each channel, or its parameter holder; only holders are owned.
  std::array<sound*, CHANNEL_SLOTS> slots{};
  std::array<int, CHANNEL_SLOTS> next_free{};
  std::array<uint32_t, CHANNEL_SLOTS> serials{};

  channel_table() {
    for (int i = 0; i < CHANNEL_SLOTS; ++i) {
      next_free[i] = (i + 1) % CHANNEL_SLOTS;
      serials[i] = SERIAL_STEP;
    }
  }
  ~channel_table() {
    for (sound* s : slots)
      if (s && s->holder) delete s;
  }
};

std::unique_ptr<audiodevice> current_device;
std::unique_ptr<channel_table> table;

int index_of(int handle) {
  return handle & INDEX_MASK;
}

bool valid(int handle) {
  if (!table || handle == 0) return false;
  const int i = index_of(handle);
  return i != 0 && table->next_free[i] == ALLOCATED &&
         (static_cast<uint32_t>(handle) & ~uint32_t{INDEX_MASK}) == table->serials[i];
}

// The slot's object while it still belongs to this handle. A sound played without a channel is
// recycled when it ends and may be reused for another channel; the slot then lets go of it.
sound* slot_object(int handle) {
  sound* s = table->slots[index_of(handle)];
  if (s && s->handle != handle) {
    table->slots[index_of(handle)] = nullptr;
    return nullptr;
  }
  return s;
}

// A holder goes away with its slot; a sound is left to the mixer, which recycles it once it has
// ended. released is set before the stop so that the mixer sees both together.
void let_go(sound* s, bool stop) {
  if (s->holder) {
    delete s;
    return;
  }
  s->released.store(1, std::memory_order_relaxed);
  if (stop) s->stop();
}

sound* lookup_channel(int handle) {
  if (!valid(handle)) return nullptr;
  sound* s = slot_object(handle);
  if (!s) {
    // A fresh object rather than one from the spare ring: a recycled sound may still be named
    // by the slot of the handle it last played on, and a holder must belong to one slot only.
    s = new sound(current_device->mixer.get());
    s->holder = true;
    s->handle = handle;
    table->slots[index_of(handle)] = s;
  }
  return s;
}

int play(pcm_sample* sample, music_feed* feed, int paused, int handle);

}  // namespace

int mx_open_device(std::unique_ptr<audiodevice> device) {
  if (!device) return -1;
  if (current_device) mx_close_device();
  if (device->open() != 0) {
    device->close();
    return -1;
  }
  current_device = std::move(device);
  table = std::make_unique<channel_table>();
  return 0;
}

int mx_close_device() {
  table.reset();
  if (current_device) {
    current_device->close();
    current_device.reset();
  }
  return 0;
}

pcm_sample* mx_create_sample(int frames, int bits, int channels, int frequency, const void* pcm,
                             int loop_mode) {
  if (!table) return nullptr;
  return make_pcm_sample(frames, bits, channels, frequency, pcm, loop_mode);
}

int mx_release_sample(pcm_sample* sample) {
  release_pcm_sample(sample);
  return 0;
}

int mx_new_channel() {
  if (!table) return 0;
  const int i = table->next_free[0];
  if (i == 0) return 0;
  table->next_free[0] = table->next_free[i];
  table->next_free[i] = ALLOCATED;
  table->serials[i] += SERIAL_STEP;
  return static_cast<int>(static_cast<uint32_t>(i) | table->serials[i]);
}

void mx_free_channel(int handle) {
  if (!valid(handle)) return;
  const int i = index_of(handle);
  if (sound* s = slot_object(handle)) let_go(s, false);
  table->slots[i] = nullptr;
  table->next_free[i] = table->next_free[0];
  table->next_free[0] = i;
}

int mx_play(pcm_sample* sample, int paused, int handle) {
  return play(sample, nullptr, paused, handle);
}

int mx_play_stream(music_feed* feed, int paused, int handle) {
  if (!feed || !feed->window) return 0;
  // Nothing queued without a device: the feed stays the caller's.
  if (!current_device || !table) return 0;
  return play(feed->window, feed, paused, handle);
}

int mx_stream_window_frames() {
  if (!current_device || !current_device->mixer) return 0;
  // A pass of the longest block at the largest step, from a position up to one step into the
  // window, with the partner of its last frame.
  const int64_t steps = STREAM_MAX_STEP >> 16;
  return static_cast<int>((current_device->mixer->accumulator_length / 2 + 2) * steps + 2);
}

namespace {

int play(pcm_sample* sample, music_feed* feed, int paused, int handle) {
  if (!current_device || !table || !sample) return handle;
  const output* tmpl = nullptr;
  int result = handle;
  if (handle != 0) {
    tmpl = lookup_channel(handle);
    if (!tmpl) return 0;
  } else {
    result = mx_new_channel();
  }
  int status = sample->looped ? SOUND_LOOPING : SOUND_PLAYING;
  if (paused) status |= SOUND_PAUSED;
  sound* s = current_device->mixer->queue_sound(sample, tmpl, status, result, handle == 0, feed);
  if (!s) {
    // A handle taken for this play goes back, or it would never be freed.
    if (handle == 0) mx_free_channel(result);
    return 0;
  }
  if (result != 0) {
    sound* old = slot_object(result);
    if (old && old != s) let_go(old, true);
    table->slots[index_of(result)] = s;
  }
  return result;
}

}  // namespace

int mx_stop_channel(int handle) {
  sound* s = lookup_channel(handle);
  if (!s) return 0;
  s->released.store(1, std::memory_order_relaxed);
  s->stop();
  mx_free_channel(handle);
  return 0;
}

int mx_hold_channel(int handle, int flag) {
  if (sound* s = lookup_channel(handle)) s->hold(flag != 0);
  return 0;
}

int mx_channel_status(int handle) {
  sound* s = lookup_channel(handle);
  return s ? s->status.load(std::memory_order_acquire) : 0;
}

int mx_channel_position(int handle) {
  sound* s = lookup_channel(handle);
  return s ? static_cast<int>(s->frames_played()) : 0;
}

int mx_set_channel_gain(int handle, float value) {
  if (sound* s = lookup_channel(handle)) s->set_gain(q12_from_float(value));
  return 0;
}

int mx_set_channel_speed(int handle, float value) {
  if (sound* s = lookup_channel(handle)) s->set_speed(q16_from_float(value));
  return 0;
}

int mx_set_channel_balance(int handle, float value) {
  if (sound* s = lookup_channel(handle)) s->set_balance(q12_from_float(value));
  return 0;
}

int mx_set_channel_spread(int handle, float value) {
  if (sound* s = lookup_channel(handle)) s->set_spread(q12_from_float(value));
  return 0;
}

}  // namespace sonvra
