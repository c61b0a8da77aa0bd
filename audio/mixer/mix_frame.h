#pragma once

#include <cstdint>

namespace sonvra {

// The arithmetic of one mixed frame. These are the rules every mixing loop follows bit for bit,
// plain or vector: positions are 32.32 in interleaved samples, interpolation fractions 16 bits,
// the pan gains 16-bit integers, and the accumulator adds with 32-bit wrap-around. All of it runs
// on the mixing thread and touches nothing but its arguments.

// Pan attenuates the far side linearly; a negative depth inverts the right output's phase.
inline void pan_gains(int32_t v, int32_t balance, int32_t spread, int32_t& left, int32_t& right) {
  left = v;
  right = v;
  if (balance > 0) left = static_cast<int16_t>((v * (4096 - balance)) >> 12);
  if (balance < 0) right = static_cast<int16_t>((v * (4096 + balance)) >> 12);
  if (spread < 0) right = -right;
}

// Linear interpolation between two elements, lifted to the signed 16-bit range. The 16-bit
// product is formed in 64 bits: a full-scale swing times a fraction above one half overflows 32.
template <int Bits>
inline int32_t interpolate(const uint8_t* data, int64_t i0, int64_t i1, int32_t f) {
  if constexpr (Bits == 16) {
    const auto* d = reinterpret_cast<const int16_t*>(data);
    const int32_t s0 = d[i0];
    const int32_t s1 = d[i1];
    return s0 + static_cast<int32_t>((int64_t{s1 - s0} * f) >> 16);
  } else {
    const int32_t u0 = data[i0];
    const int32_t u1 = data[i1];
    return (((u1 - u0) * f) >> 8) + u0 * 256 - 32768;
  }
}

// Adds with wrap-around: the accumulator is 32 bits and clipping comes only at rendering.
inline void accumulate(int32_t& slot, int32_t value) {
  slot = static_cast<int32_t>(static_cast<uint32_t>(slot) + static_cast<uint32_t>(value));
}

template <int Bits, int Channels>
inline void mix_frame(const uint8_t* data, int64_t position, int32_t left, int32_t right,
                      int32_t* acc) {
  const int64_t p = position >> 32;
  int32_t x;
  int32_t y;
  if constexpr (Channels == 1) {
    const auto f = static_cast<int32_t>((position >> 16) & 0xFFFF);
    x = interpolate<Bits>(data, p, p + 1, f);
    y = x;
  } else {
    const int64_t q = p & ~int64_t{1};
    const auto f = static_cast<int32_t>((position >> 17) & 0xFFFF);
    x = interpolate<Bits>(data, q, q + 2, f);
    y = interpolate<Bits>(data, q + 1, q + 3, f);
  }
  accumulate(acc[0], (x * left) >> 8);
  accumulate(acc[1], (y * right) >> 8);
}

// The plain constant-step span: n frames from position, inc apart, into acc[0 .. 2n).
template <int Bits, int Channels>
void mix_span_plain(const uint8_t* data, int64_t position, int64_t inc, int32_t left, int32_t right,
                    int32_t* acc, int n) {
  for (int k = 0; k < n; ++k) {
    mix_frame<Bits, Channels>(data, position, left, right, acc);
    acc += 2;
    position += inc;
  }
}

// The accumulator entry as a 16-bit output sample.
inline int16_t clip_sample(int32_t value) {
  value >>= 4;
  return static_cast<int16_t>(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

}  // namespace sonvra
