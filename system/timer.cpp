/*
 * Reads the platform clock as a signed 32-bit count, and sleeps.
 */
#include "system/timer.h"

#include "platform/clock.h"

int32_t ElapsedMillis() {
  return static_cast<int32_t>(MonotonicMillis());
}

void SleepMillis(int32_t millis) {
  SleepForMillis(millis);
}
