#include <algorithm>
#include <cstring>

#include "audio/mixer/mixer.h"
#include "audio/mixer/music_feed.h"

namespace sonvra {

namespace {

constexpr auto relaxed = std::memory_order_relaxed;

// Copies frames frames from the ring, starting at frame from, to dst. Mixing thread.
void copy_from_ring(const music_feed& f, uint64_t from, int64_t frames, int16_t* dst) {
  const auto at = static_cast<int64_t>(from % MUSIC_RING_FRAMES);
  const int64_t first = std::min<int64_t>(frames, MUSIC_RING_FRAMES - at);
  const size_t frame_bytes = sizeof(int16_t) * static_cast<size_t>(f.channels);
  std::memcpy(dst, f.ring.get() + at * f.channels, static_cast<size_t>(first) * frame_bytes);
  if (first < frames)
    std::memcpy(dst + first * f.channels, f.ring.get(),
                static_cast<size_t>(frames - first) * frame_bytes);
}

}  // namespace

// Runs on the mixing thread: no allocation, no lock, no wait. The window starts at the first
// frame not yet consumed, and the voice's position is kept relative to it, so that the pass runs
// through mix_voice exactly as a whole sample would. Only the frames the ring holds are copied:
// the window ends one frame before the last of them, which is the partner the last one
// interpolates with, unless the music has ended, when the window ends with it and its guard
// frame repeats the last frame, as a whole sample's does.
int mixer::mix_stream_voice(sound* s, int32_t* acc, int count) {
  music_feed& f = *s->feed;
  pcm_sample& w = *f.window;
  const int status = s->status.load(std::memory_order_acquire);
  if (status == SOUND_STOPPED || status == SOUND_IDLE || (status & SOUND_PAUSED))
    return mix_voice(s, acc, count);

  const int channels = w.channels;
  const int64_t step =
      std::max(step_for_speed(s->speed_now.load(relaxed), w.frequency, STREAM_MAX_STEP),
               step_for_speed(s->speed_target.load(relaxed), w.frequency, STREAM_MAX_STEP));
  // The frame after the last position this pass can reach, and its partner.
  const int64_t reach = s->position + int64_t{count / 2} * ((step * channels) << 16);
  const int64_t need = std::min<int64_t>((reach >> 32) / channels + 2, f.window_frames);

  // finished before written: once the music has ended, written is final.
  const bool finished = f.finished.load(std::memory_order_acquire);
  const uint64_t read = f.read.load(relaxed);
  const auto held = static_cast<int64_t>(f.written.load(std::memory_order_acquire) - read);
  const int64_t copied = std::min(need, held);
  auto* data = reinterpret_cast<int16_t*>(w.data);
  if (copied > 0) copy_from_ring(f, read, copied, data);
  const bool to_the_end = finished && copied == held;
  if (to_the_end) {
    w.frame_count = static_cast<int>(copied);
    if (copied > 0)
      std::memcpy(data + copied * channels, data + (copied - 1) * channels,
                  sizeof(int16_t) * static_cast<size_t>(channels));
  } else {
    w.frame_count = static_cast<int>(std::max<int64_t>(copied - 1, 0));
  }

  int result = MIX_ENDED;
  if (w.frame_count > 0) {
    result = mix_voice(s, acc, count);
  } else if (!to_the_end) {
    // Nothing to play at all: the start delay still runs out.
    s->start_delay = std::max(s->start_delay - count / 2, 0);
  }
  if (result == MIX_ENDED && !to_the_end &&
      s->status.load(std::memory_order_acquire) != SOUND_STOPPED) {
    // The ring ran dry within the pass: the rest of it stays silent, and the voice goes on from
    // the position it reached once frames come again.
    if (s->start_delay == 0) {
      f.underruns.fetch_add(1, relaxed);
      music_underrun_total.fetch_add(1, relaxed);
    }
    result = MIX_CONTINUE;
  }

  const int64_t consumed = std::min((s->position >> 32) / channels, copied);
  s->position -= (consumed * channels) << 32;
  f.read.store(read + static_cast<uint64_t>(consumed), std::memory_order_release);
  return result;
}

}  // namespace sonvra
