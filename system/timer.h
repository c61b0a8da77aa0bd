#pragma once

#include <cstdint>

// Milliseconds of a monotonic clock with 1 ms resolution (on Windows winmm's count), wrapping
// at 32 bits: differences between two readings are meaningful, absolute values are not.
int32_t ElapsedMillis();
// Sleeps for millis milliseconds; a negative count returns at once.
void SleepMillis(int32_t millis);
