#pragma once

#include <cstdint>

// The monotonic clock. The default reads the system's monotonic clock and sleeps with absolute
// deadlines on it; tests may install a clock they drive themselves.
class TClock {
 public:
  virtual ~TClock() = default;
  // Nanoseconds since an arbitrary start; never goes back.
  virtual uint64_t NowNanos() = 0;
  // Returns once NowNanos() has reached deadline (at once when it already has).
  virtual void SleepUntilNanos(uint64_t deadline) = 0;
};

// Replaces the clock (null restores the system clock); the caller keeps ownership.
void UseClock(TClock* clock);
TClock& CurrentClock();

uint64_t MonotonicNanos();
// Milliseconds of the monotonic clock, wrapping at 32 bits: only differences mean anything.
uint32_t MonotonicMillis();
void SleepUntilNanos(uint64_t deadline);
// Sleeps to the deadline now + millis; a negative or zero count returns at once.
void SleepForMillis(int32_t millis);

// Asks the kernel to wake this process's sleeps as close to their deadlines as it allows (the
// finest timer slack); ReleaseFinestTimerSlack puts back what was there before.
void RequestFinestTimerSlack();
void ReleaseFinestTimerSlack();
