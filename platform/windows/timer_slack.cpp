#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include "platform/clock.h"

// Windows has no timer slack of a thread; the nearest thing is the system timer's resolution,
// which plain waitable timers and Sleep follow: the finest, 1 ms, while it is requested.

namespace {

bool& Requested() {
  static bool requested = false;
  return requested;
}

}  // namespace

void RequestFinestTimerSlack() {
  if (Requested()) return;
  Requested() = timeBeginPeriod(1) == TIMERR_NOERROR;
}

void ReleaseFinestTimerSlack() {
  if (!Requested()) return;
  timeEndPeriod(1);
  Requested() = false;
}
