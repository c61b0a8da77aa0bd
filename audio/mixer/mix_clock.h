#pragma once

namespace sonvra {

// Milliseconds of a monotonic clock; the mixer stamps queued sounds and times their start with it.
int mix_clock_ms();

}  // namespace sonvra
