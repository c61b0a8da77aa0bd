/*
 * Reads and sleeps on the monotonic clock, which setting the date does not move; deadlines must
 * therefore be built from SystemClockNanos.
 */
#include "platform/system_clock.h"

#include <cerrno>
#include <ctime>

uint64_t SystemClockNanos() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

void SleepUntilSystemClockNanos(uint64_t deadline) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(deadline / 1000000000u);
  ts.tv_nsec = static_cast<long>(deadline % 1000000000u);
  // An absolute deadline survives interruption by signals without drifting.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

// Wraps round to 0 after 2^32 milliseconds, about 49.7 days past the origin.
uint32_t SystemClockMillis(uint64_t originNanos) {
  return static_cast<uint32_t>((SystemClockNanos() - originNanos) / 1000000u);
}
