#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "platform/system_clock.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <algorithm>

namespace {

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION (Windows 10 version 1803 on), which the mingw-w64
// headers predate.
constexpr DWORD kHighResolutionTimer = 0x00000002;

uint64_t CounterFrequency() {
  static const uint64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<uint64_t>(f.QuadPart);
  }();
  return frequency;
}

// The waitable timer a thread sleeps on, made at its first sleep and closed when the thread
// ends. A high-resolution timer wakes within a fraction of a millisecond whatever the system's
// timer resolution; a system that refuses the flag gets a plain one, which follows the 1 ms
// resolution that RequestFinestTimerSlack asks for.
class TSleepTimer {
 public:
  TSleepTimer() {
    handle_ = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
    if (handle_ == nullptr) handle_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  }
  ~TSleepTimer() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  TSleepTimer(const TSleepTimer&) = delete;
  TSleepTimer& operator=(const TSleepTimer&) = delete;

  // False when there is no timer, or it could not be set.
  bool SleepFor(uint64_t nanos) {
    if (handle_ == nullptr) return false;
    // Relative, in 100 ns units, rounded up so that it never fires early: an absolute due time
    // would be on the wall clock, which may be set back or forth meanwhile.
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>((nanos + 99) / 100);
    if (!SetWaitableTimer(handle_, &due, 0, nullptr, nullptr, FALSE)) return false;
    return WaitForSingleObject(handle_, INFINITE) == WAIT_OBJECT_0;
  }

 private:
  HANDLE handle_ = nullptr;
};

// winmm's count when the program loaded: the count runs from the system's start.
const DWORD kMillisAtLoad = timeGetTime();

}  // namespace

uint64_t SystemClockNanos() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  const uint64_t ticks = static_cast<uint64_t>(counter.QuadPart);
  const uint64_t frequency = CounterFrequency();
  // In two parts, so that the product cannot overflow however long the machine has been up.
  return ticks / frequency * 1000000000u + ticks % frequency * 1000000000u / frequency;
}

void SleepUntilSystemClockNanos(uint64_t deadline) {
  thread_local TSleepTimer timer;
  // The timer runs on the system's interrupt time, not on the performance counter: the loop
  // makes sure that the counter has reached the deadline too.
  for (uint64_t now = SystemClockNanos(); now < deadline; now = SystemClockNanos()) {
    if (!timer.SleepFor(deadline - now)) {
      Sleep(
          static_cast<DWORD>(std::min<uint64_t>((deadline - now + 999999) / 1000000, 0x7FFFFFFF)));
    }
  }
}

uint32_t SystemClockMillis(uint64_t) {
  // Unsigned, so the difference stays right across the count's wrap after 49.7 days.
  return static_cast<uint32_t>(timeGetTime() - kMillisAtLoad);
}
