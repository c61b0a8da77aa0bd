#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "audio/dsound_device.h"
#include "audio/winmm_device.h"
#include "platform/audio_playback.h"
#include "tests/support/output_progress.h"

namespace outtest {

// Output frames a device may have mixed beyond the frames its output has been given: the wave
// device mixes until MAX_LEAD_FRAGMENTS stand ahead of its play position, so at most one fragment
// more, the DirectSound device two fragments ahead of its cursor; and the output may be copying a
// block (512 frames under SDL) that it has not reported yet.
constexpr int64_t DEVICE_LEAD_FRAMES =
    std::max<int64_t>((sonvra::MAX_LEAD_FRAGMENTS + 1) * sonvra::WINMM_FRAGMENT_SAMPLES / 2,
                      2 * sonvra::DSOUND_FRAGMENT_FRAMES) +
    2 * 512;

// Frames given to the outputs, counted on their threads through the audio tap once
// wait_for_output_frames has installed it.
inline std::atomic<int64_t>& output_frames() {
  static std::atomic<int64_t> frames{0};
  return frames;
}

// Waits until the output has been given at least frames more frames, counted on its thread
// through the audio tap, however slowly a loaded machine runs that thread; answers whether it was
// within timeout. A fixed sleep would instead assume that the output keeps pace with the clock.
inline bool wait_for_output_frames(int64_t frames,
                                   std::chrono::milliseconds timeout = PROGRESS_BOUND) {
  SetAudioTap([](const uint8_t*, int bytes,
                 void*) { output_frames().fetch_add(bytes / AUDIO_OUTPUT_FRAME_BYTES); },
              nullptr);
  const int64_t from = output_frames().load();
  return wait_for([&] { return output_frames().load() >= from + frames; }, timeout);
}

// Waits until the output has been given every frame the device had mixed when called, so that
// what the mixer made has reached the output (under SDL's disk driver, its file).
inline bool wait_for_output_to_catch_up(std::chrono::milliseconds timeout = PROGRESS_BOUND) {
  return wait_for_output_frames(DEVICE_LEAD_FRAMES, timeout);
}

// 16-bit little-endian sample bytes, such as a capture file's, as samples.
inline std::vector<int16_t> as_samples(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> out(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return out;
}

// Plays frames stereo frames of the headless output and answers them as 16-bit samples.
inline std::vector<int16_t> pull(int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  if (!PullHeadlessAudio(reinterpret_cast<uint8_t*>(out.data()), frames * AUDIO_OUTPUT_FRAME_BYTES))
    out.clear();
  return out;
}

// A stereo 16-bit sound that no silence or shifted copy of itself resembles: frame k holds
// (left(k), right(k)), never 0.
inline std::vector<int16_t> marker_sound(int frames) {
  std::vector<int16_t> pcm;
  for (int k = 0; k < frames; ++k) {
    pcm.push_back(static_cast<int16_t>(1 + (k * 7919) % 30011));
    pcm.push_back(static_cast<int16_t>(-1 - (k * 104729) % 29989));
  }
  return pcm;
}

// Index of the first place where needle starts in haystack at a frame boundary, or -1.
inline long find_run(const std::vector<int16_t>& haystack, const std::vector<int16_t>& needle) {
  if (needle.empty() || haystack.size() < needle.size()) return -1;
  for (size_t i = 0; i + needle.size() <= haystack.size(); i += 2) {
    if (haystack[i] != needle[0] || haystack[i + 1] != needle[1]) continue;
    if (std::equal(needle.begin(), needle.end(), haystack.begin() + static_cast<long>(i)))
      return static_cast<long>(i);
  }
  return -1;
}

}  // namespace outtest
