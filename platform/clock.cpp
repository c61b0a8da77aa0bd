#include "platform/clock.h"

#include <sys/prctl.h>

#include <cerrno>
#include <ctime>

namespace {

class TSystemClock final : public TClock {
 public:
  uint64_t NowNanos() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
  }

  void SleepUntilNanos(uint64_t deadline) override {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(deadline / 1000000000u);
    ts.tv_nsec = static_cast<long>(deadline % 1000000000u);
    // An absolute deadline survives interruption by signals without drifting.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
  }
};

TSystemClock& SystemClock() {
  static TSystemClock clock;
  return clock;
}

TClock*& Installed() {
  static TClock* clock = nullptr;
  return clock;
}

int& SavedSlack() {
  static int slack = -1;
  return slack;
}

}  // namespace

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
  return static_cast<uint32_t>(MonotonicNanos() / 1000000u);
}

void SleepUntilNanos(uint64_t deadline) {
  CurrentClock().SleepUntilNanos(deadline);
}

void SleepForMillis(int32_t millis) {
  if (millis <= 0) return;
  TClock& clock = CurrentClock();
  clock.SleepUntilNanos(clock.NowNanos() + static_cast<uint64_t>(millis) * 1000000u);
}

void RequestFinestTimerSlack() {
  int current = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
  if (current < 0) return;
  if (SavedSlack() < 0) SavedSlack() = current;
  prctl(PR_SET_TIMERSLACK, 1, 0, 0, 0);
}

void ReleaseFinestTimerSlack() {
  if (SavedSlack() < 0) return;
  prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(SavedSlack()), 0, 0, 0);
  SavedSlack() = -1;
}
