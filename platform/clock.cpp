#include "platform/clock.h"

#include <algorithm>

#include "platform/system_clock.h"

namespace {

// Tells the processor that this is a spin-wait loop, which saves power and leaves the other
// hardware thread of the core its share.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// The system clock counts from here, so that its millisecond count starts near 0 however long
// the machine has been up.
uint64_t ProcessOrigin() {
  static const uint64_t origin = SystemClockNanos();
  return origin;
}

// Takes the origin while the program loads rather than at the first reading.
[[maybe_unused]] const uint64_t kOriginAtLoad = ProcessOrigin();

class TSystemClock final : public TClock {
 public:
  uint64_t NowNanos() override { return SystemClockNanos() - ProcessOrigin(); }
  uint32_t NowMillis() override { return SystemClockMillis(ProcessOrigin()); }

  void SleepUntilNanos(uint64_t deadline) override {
    SleepUntilSystemClockNanos(deadline + ProcessOrigin());
  }

  uint64_t WaitUntilNanos(uint64_t deadline) override {
    const uint64_t margin = margin_.Nanos();
    uint64_t woke = NowNanos();
    if (deadline > woke + margin) {
      SleepUntilNanos(deadline - margin);
      woke = NowNanos();
      margin_.Observe(woke - (deadline - margin));
    }
    // Spins rather than yields: a yield hands the processor to any other runnable process for
    // its whole time slice, several milliseconds past the deadline on a loaded machine.
    while (NowNanos() < deadline) CpuRelax();
    return woke;
  }

 private:
  TSpinMargin margin_;
};

TSystemClock& SystemClock() {
  static TSystemClock clock;
  return clock;
}

TClock*& Installed() {
  static TClock* clock = nullptr;
  return clock;
}

}  // namespace

uint64_t TSpinMargin::Nanos() const {
  return std::min(peak_.load(std::memory_order_relaxed) + kHeadroomNanos, kLargestNanos);
}

void TSpinMargin::Observe(uint64_t lateness) {
  const uint64_t peak = peak_.load(std::memory_order_relaxed);
  const uint64_t clamped = std::min(lateness, kLargestNanos);
  if (clamped >= peak) {
    peak_.store(clamped, std::memory_order_relaxed);
    sincePeak_.store(0, std::memory_order_relaxed);
    return;
  }
  const uint32_t since = sincePeak_.load(std::memory_order_relaxed);
  if (since < kHoldWaits) {
    sincePeak_.store(since + 1, std::memory_order_relaxed);
    return;
  }
  const uint64_t decay = peak / 16 + 1;
  peak_.store(std::max(clamped, peak > decay ? peak - decay : 0), std::memory_order_relaxed);
}

uint32_t TClock::NowMillis() {
  return static_cast<uint32_t>(NowNanos() / 1000000u);
}

uint64_t TClock::WaitUntilNanos(uint64_t deadline) {
  SleepUntilNanos(deadline);
  return NowNanos();
}

void UseClock(TClock* clock) {
  Installed() = clock;
}

TClock& CurrentClock() {
  TClock* clock = Installed();
  return clock ? *clock : SystemClock();
}

uint64_t MonotonicNanos() {
  return CurrentClock().NowNanos();
}

uint32_t MonotonicMillis() {
  return CurrentClock().NowMillis();
}

void SleepUntilNanos(uint64_t deadline) {
  CurrentClock().SleepUntilNanos(deadline);
}

uint64_t WaitUntilNanos(uint64_t deadline) {
  return CurrentClock().WaitUntilNanos(deadline);
}

void SleepForMillis(int32_t millis) {
  if (millis <= 0) return;
  TClock& clock = CurrentClock();
  clock.SleepUntilNanos(clock.NowNanos() + static_cast<uint64_t>(millis) * 1000000u);
}
