#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/audio_sample.h"
#include "output_test_support.h"

namespace sonvratest {

// Plays the headless output at the pace of real hardware on a thread of its own, keeping what
// it heard.
class headless_player {
 public:
  headless_player() : thread_([this] { run(); }) {}
  ~headless_player() {
    stop_ = true;
    thread_.join();
  }
  std::vector<int16_t> heard() {
    std::lock_guard<std::mutex> hold(lock_);
    return heard_;
  }

 private:
  void run() {
    constexpr int frames = 512;
    auto next = std::chrono::steady_clock::now();
    while (!stop_) {
      const auto block = outtest::pull(frames);
      {
        std::lock_guard<std::mutex> hold(lock_);
        heard_.insert(heard_.end(), block.begin(), block.end());
      }
      // A starved test process does not catch up in a burst, which real hardware never does.
      next = std::max(next + std::chrono::microseconds(frames * 1000000LL / 44100),
                      std::chrono::steady_clock::now());
      std::this_thread::sleep_until(next);
    }
  }

  std::atomic<bool> stop_{false};
  std::mutex lock_;
  std::vector<int16_t> heard_;
  std::thread thread_;
};

// A sample of 16-bit frames in the given format (S16 LE or BE), copied from host-order values.
inline TRef<TAudioSample> sample_of(const std::vector<int16_t>& values, int channels, int rate,
                                    bool big_endian = false) {
  const int32_t format = channels == 1
                             ? (big_endian ? AUDIOFMT_MONO_S16_BE : AUDIOFMT_MONO_S16_LE)
                             : (big_endian ? AUDIOFMT_STEREO_S16_BE : AUDIOFMT_STEREO_S16_LE);
  auto sample = AllocAudioSample(static_cast<int32_t>(values.size()) / channels, rate, format);
  for (size_t i = 0; i < values.size(); ++i) {
    const auto v = static_cast<uint16_t>(values[i]);
    sample->pcm[2 * i + (big_endian ? 1 : 0)] = static_cast<uint8_t>(v & 0xFF);
    sample->pcm[2 * i + (big_endian ? 0 : 1)] = static_cast<uint8_t>(v >> 8);
  }
  return sample;
}

}  // namespace sonvratest
