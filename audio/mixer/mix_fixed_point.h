#pragma once

#include <cstdint>

namespace sonvra {

// Float parameters at the channel interface's edge into the mixer's fixed point. Both truncate
// toward zero; a product outside the integer's range gives its most negative value.
int16_t q12_from_float(float value);  // volume, pan, depth: 4096 = 1.0
int32_t q16_from_float(float value);  // speed: 65536 = 1.0

}  // namespace sonvra
