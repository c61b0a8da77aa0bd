#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

// Times the first sound an output plays. Install first_sound::tap with SetAudioTap, call arm()
// just before starting the sound, then wait_ms().
namespace first_sound {

using clock_type = std::chrono::steady_clock;

// When the first non-silent sample reached the output's callback since the tap was armed.
inline std::atomic<bool> armed{false};
inline std::atomic<int64_t> heard_at{0};

// The audio tap, on the output's thread.
inline void tap(const uint8_t* data, int bytes, void*) {
  if (!armed.load()) return;
  const auto* s = reinterpret_cast<const int16_t*>(data);
  for (int i = 0; i < bytes / 2; ++i) {
    if (s[i] != 0) {
      heard_at.store(clock_type::now().time_since_epoch().count());
      armed.store(false);
      return;
    }
  }
}

// Arms the tap and answers the instant the first sound is timed from.
inline clock_type::time_point arm() {
  heard_at.store(0);
  armed.store(true);
  return clock_type::now();
}

// Milliseconds from t0 to the first sound in the callback; -1 when none came within timeout.
inline double wait_ms(clock_type::time_point t0, std::chrono::milliseconds timeout) {
  while (heard_at.load() == 0 && clock_type::now() - t0 < timeout)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  if (heard_at.load() == 0) return -1;
  return std::chrono::duration<double, std::milli>(clock_type::duration(heard_at.load()) -
                                                   t0.time_since_epoch())
      .count();
}

}  // namespace first_sound
