#pragma once

#include <cstdint>

// The operating system's monotonic clock beneath clock.h, one implementation per system.

// Nanoseconds from an origin of the system's choosing; never goes back.
uint64_t SystemClockNanos();
// Returns once SystemClockNanos() has reached deadline; the system may wake the thread some way
// past it.
void SleepUntilSystemClockNanos(uint64_t deadline);
