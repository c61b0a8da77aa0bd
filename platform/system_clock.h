#pragma once

#include <cstdint>

// The operating system's monotonic clock beneath clock.h, one implementation per system.

// Nanoseconds from an origin of the system's choosing; never goes back.
uint64_t SystemClockNanos();
// Returns once SystemClockNanos() has reached deadline; the system may wake the thread some way
// past it.
void SleepUntilSystemClockNanos(uint64_t deadline);
// Milliseconds since the process began, wrapping at 32 bits: on Windows winmm's millisecond count
// (timeGetTime), which the 1 ms timer resolution asked for at start-up keeps to the millisecond;
// on Linux SystemClockNanos() from originNanos, the process's start on that clock.
uint32_t SystemClockMillis(uint64_t originNanos);
