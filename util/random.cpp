#include "util/random.h"

namespace {

constexpr int32_t kInitialSeed = 0x1234;
constexpr int32_t kModulus = 0x7FFFFFFF;
constexpr int32_t kMultiplier = 48271;
// Quotient and remainder of kModulus / kMultiplier (Schrage's method).
constexpr int32_t kQuotient = 44488;
constexpr int32_t kRemainder = 3399;

int32_t state = kInitialSeed;

// Schrage's method keeps every intermediate product inside 32-bit signed arithmetic.
void Step() {
  state = kMultiplier * (state % kQuotient) - kRemainder * (state / kQuotient);
  if (state < 0) state += kModulus;
}

}  // namespace

float RandomFloat() {
  Step();
  return static_cast<float>(state & 0x0FFFFFF0) / 268435456.0f;
}

double RandomUnitDouble() {
  Step();
  const double hi = state & 0x1FFFFFFC;
  Step();
  const double lo = state & 0x1FFFFFF8;
  return (hi + lo / 134217728.0) / 536870912.0;
}

double RandomDouble(double a, double b) {
  const double r = RandomUnitDouble();
  if (b <= a) return b + r * (a - b);
  return a + r * (b - a);
}

int32_t RandomInt(int32_t a, int32_t b) {
  const double r = RandomUnitDouble();
  // The difference is formed in 64 bits: in 32 bits a range wider than 2^31 - 1 overflows and
  // the result leaves [a, b]. The offset never exceeds the difference, so the sum fits again.
  const int64_t d = static_cast<int64_t>(b) - a;
  if (d > 0) return static_cast<int32_t>(a + static_cast<int64_t>(r * static_cast<double>(d + 1)));
  return static_cast<int32_t>(b + static_cast<int64_t>(r * static_cast<double>(1 - d)));
}

void SeedRandom(int32_t seed) {
  state = seed & kModulus;
  if (state == 0 || state == kModulus) state = kInitialSeed;
}

int32_t RandomSeed() {
  return state;
}
