#pragma once

#include <cstdint>

// Rates a sound file can sensibly have; a header outside them is damaged or hostile.
constexpr int64_t MIN_SAMPLE_RATE = 1000;
constexpr int64_t MAX_SAMPLE_RATE = 384000;
