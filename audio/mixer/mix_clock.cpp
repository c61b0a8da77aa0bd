#include "audio/mixer/mix_clock.h"

#include <chrono>
#include <cstdint>

namespace sonvra {

int mix_clock_ms() {
  using namespace std::chrono;
  // Wraps like a 32-bit millisecond counter; only differences are ever used.
  const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<int>(static_cast<uint32_t>(ms));
}

}  // namespace sonvra
