#include "audio/mixer/mix_fixed_point.h"

#include <limits>

namespace sonvra {

int16_t q12_from_float(float value) {
  const float product = value * 4096.0f;
  if (!(product > -32769.0f && product < 32768.0f)) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(product);
}

int32_t q16_from_float(float value) {
  const double product = value * 65536.0f;
  if (!(product > -2147483649.0 && product < 2147483648.0))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(product);
}

}  // namespace sonvra
