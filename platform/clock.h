#pragma once

#include <atomic>
#include <cstdint>

// The monotonic clock. The default reads the system's monotonic clock from an origin taken as
// the process starts, and sleeps with absolute deadlines on it; tests may install a clock they
// drive themselves.
class TClock {
 public:
  virtual ~TClock() = default;
  // Nanoseconds since the clock's origin (the process's start for the system clock); never goes
  // back.
  virtual uint64_t NowNanos() = 0;
  // Milliseconds since the clock's origin, wrapping at 32 bits; NowNanos() in milliseconds
  // unless the clock has a millisecond count of its own (the system clock on Windows).
  virtual uint32_t NowMillis();
  // Returns once NowNanos() has reached deadline (at once when it already has). The kernel may
  // wake the thread some way past the deadline.
  virtual void SleepUntilNanos(uint64_t deadline) = 0;
  // Returns as close after deadline as it can: sleeps to just before it, then spins until it is
  // reached, which costs some processor time. Returns the reading at which the sleep ended and
  // the spinning began, for diagnostics.
  virtual uint64_t WaitUntilNanos(uint64_t deadline);
};

// How long before a deadline the system clock's WaitUntilNanos stops sleeping and starts
// spinning: the recent peak of the kernel's lateness in waking a sleeper, plus headroom. The
// peak follows a later wake-up at once (up to a bound) and holds for kHoldWaits waits, because
// late wake-ups come in spells (other processes busy, the kernel's own housekeeping) that a
// quickly falling margin would meet unguarded. After that it decays by a
// sixteenth a wait, so that the spinning, which costs processor time, stays short where the
// kernel wakes sleepers on time.
class TSpinMargin {
 public:
  static constexpr uint64_t kHeadroomNanos = 200000;
  static constexpr uint64_t kLargestNanos = 2000000;
  static constexpr uint32_t kHoldWaits = 250;
  uint64_t Nanos() const;
  // lateness: how long after the instant it was asked to wake the sleeper woke.
  void Observe(uint64_t lateness);

 private:
  // Atomic so that waits on several threads may share it; an update lost to a race is harmless.
  std::atomic<uint64_t> peak_{800000};
  std::atomic<uint32_t> sincePeak_{0};
};

// Replaces the clock (null restores the system clock); the caller keeps ownership.
void UseClock(TClock* clock);
TClock& CurrentClock();

uint64_t MonotonicNanos();
// Milliseconds of the monotonic clock (its NowMillis), wrapping at 32 bits; on Windows the system
// clock's are winmm's count. The system clock counts from the process's start, so the count stays
// below 2^31 (positive as a signed number) for 24.8 days; differences of two readings stay right
// across the wrap.
uint32_t MonotonicMillis();
void SleepUntilNanos(uint64_t deadline);
uint64_t WaitUntilNanos(uint64_t deadline);
// Sleeps to the deadline now + millis; a negative or zero count returns at once.
void SleepForMillis(int32_t millis);

// Asks the kernel to wake this thread's sleeps as close to their deadlines as it allows (on
// Linux the finest timer slack, inherited by threads started afterwards; on Windows the finest
// timer resolution, for the whole process); ReleaseFinestTimerSlack puts back what was there
// before.
void RequestFinestTimerSlack();
void ReleaseFinestTimerSlack();
