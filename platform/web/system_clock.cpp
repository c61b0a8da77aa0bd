#include "platform/system_clock.h"

#include <emscripten.h>

#include <cmath>

// performance.now(): milliseconds since the page began, to a fraction the browser allows.
uint64_t SystemClockNanos() {
  return static_cast<uint64_t>(std::llround(emscripten_get_now() * 1e6));
}

// A sleep hands the page back to the browser (Asyncify), which draws, plays sound and delivers
// events meanwhile; the browser's timers wake it in whole milliseconds, no earlier than asked.
// A build without Asyncify (the tests under node) cannot give the page back, and waits where it
// is.
void SleepUntilSystemClockNanos(uint64_t deadline) {
  const bool canYield = emscripten_has_asyncify() != 0;
  for (uint64_t now = SystemClockNanos(); now < deadline; now = SystemClockNanos()) {
    if (canYield) emscripten_sleep(static_cast<unsigned>((deadline - now + 999999) / 1000000));
  }
}

uint32_t SystemClockMillis(uint64_t originNanos) {
  return static_cast<uint32_t>((SystemClockNanos() - originNanos) / 1000000u);
}
