// The mixer's loops with SSE2, which every x86-64 processor has: four frames at a time. They
// follow the rules in mix_frame.h bit for bit. Everything here runs on the mixing thread and
// never allocates, locks, waits or does I/O.
#include "audio/mixer/mix_kernels.h"

#if defined(__x86_64__) && defined(__SSE2__)

#include <emmintrin.h>

#include <cstring>

#include "audio/mixer/mix_frame.h"

namespace sonvra {

namespace {

// Frame k of a span lies at T + k * tinc, where T is the position counted in frames rather than
// interleaved samples (position >> 1 for stereo, exact because a constant stereo step is even).
// Its high word is the frame's index, bits 16 to 31 of its low word the interpolation fraction.
template <int Channels>
constexpr int frame_shift = Channels - 1;

uint32_t load_u32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

uint16_t load_u16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

__m128i load_u64(const uint8_t* p) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

// Lanes of element pairs (a0 low, a1 high, as int16) and the matching position words F:
// a0 * 65536 + (a1 - a0) * f for f = F >> 16, which always fits 32 bits. With f = 2h + b, the
// product is two exact pairwise multiply-adds: (a1 - a0) * h, doubled, plus (a1 - a0) when b.
__m128i weigh(__m128i w, __m128i F) {
  const __m128i h = _mm_srli_epi32(F, 17);
  const __m128i minus_h_h = _mm_sub_epi16(_mm_slli_epi32(h, 16), h);
  const __m128i dh = _mm_madd_epi16(w, minus_h_h);
  const __m128i d = _mm_madd_epi16(w, _mm_set1_epi32(0x0001FFFF));
  const __m128i odd = _mm_srai_epi32(_mm_slli_epi32(F, 15), 31);
  const __m128i df = _mm_add_epi32(_mm_add_epi32(dh, dh), _mm_and_si128(d, odd));
  return _mm_add_epi32(_mm_slli_epi32(w, 16), df);
}

// The interpolated value in the signed 16-bit range.
template <int Bits>
__m128i interpolate4(__m128i w, __m128i F) {
  const __m128i v = weigh(w, F);
  if constexpr (Bits == 16) return _mm_srai_epi32(v, 16);
  return _mm_sub_epi32(_mm_srai_epi32(v, 8), _mm_set1_epi32(32768));
}

// x (values in the int16 range) times the gains in the low halves of g, shifted and added.
void accumulate4(int32_t* acc, __m128i x, __m128i g) {
  auto* slot = reinterpret_cast<__m128i*>(acc);
  const __m128i product = _mm_srai_epi32(_mm_madd_epi16(x, g), 8);
  _mm_storeu_si128(slot, _mm_add_epi32(_mm_loadu_si128(slot), product));
}

// 16-bit stereo frame pairs (L0 R0 L1 R1) as element pairs (L0 L1) (R0 R1).
__m128i pair_channels(__m128i v) {
  v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 1, 2, 0));
  return _mm_shufflehi_epi16(v, _MM_SHUFFLE(3, 1, 2, 0));
}

template <int Bits, int Channels>
void span_sse2(const uint8_t* data, int64_t position, int64_t inc, int32_t left, int32_t right,
               int32_t* acc, int n) {
  // A gain of +32768 (an inverted full negative volume) does not fit the 16-bit multiply.
  if (left > 32767 || right > 32767) {
    mix_span_plain<Bits, Channels>(data, position, inc, left, right, acc, n);
    return;
  }
  constexpr int frame_bytes = Channels * Bits / 8;
  const int64_t tinc = inc >> frame_shift<Channels>;
  int64_t t = position >> frame_shift<Channels>;
  __m128i F = _mm_set_epi32(static_cast<int32_t>(static_cast<uint32_t>(t + 3 * tinc)),
                            static_cast<int32_t>(static_cast<uint32_t>(t + 2 * tinc)),
                            static_cast<int32_t>(static_cast<uint32_t>(t + tinc)),
                            static_cast<int32_t>(static_cast<uint32_t>(t)));
  const __m128i F_step = _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(4 * tinc)));
  const __m128i g = _mm_set_epi32(right & 0xFFFF, left & 0xFFFF, right & 0xFFFF, left & 0xFFFF);
  const __m128i zero = _mm_setzero_si128();

  int k = 0;
  for (; k + 4 <= n; k += 4, acc += 8) {
    const uint8_t* p0 = data + (t >> 32) * frame_bytes;
    const uint8_t* p1 = data + ((t + tinc) >> 32) * frame_bytes;
    const uint8_t* p2 = data + ((t + 2 * tinc) >> 32) * frame_bytes;
    const uint8_t* p3 = data + ((t + 3 * tinc) >> 32) * frame_bytes;
    t += 4 * tinc;
    if constexpr (Channels == 1) {
      __m128i w;
      if constexpr (Bits == 16) {
        w = _mm_set_epi32(static_cast<int32_t>(load_u32(p3)), static_cast<int32_t>(load_u32(p2)),
                          static_cast<int32_t>(load_u32(p1)), static_cast<int32_t>(load_u32(p0)));
      } else {
        const __m128i bytes = _mm_set_epi16(
            0, 0, 0, 0, static_cast<int16_t>(load_u16(p3)), static_cast<int16_t>(load_u16(p2)),
            static_cast<int16_t>(load_u16(p1)), static_cast<int16_t>(load_u16(p0)));
        w = _mm_unpacklo_epi8(bytes, zero);
      }
      const __m128i x = interpolate4<Bits>(w, F);
      accumulate4(acc, _mm_unpacklo_epi32(x, x), g);
      accumulate4(acc + 4, _mm_unpackhi_epi32(x, x), g);
    } else {
      __m128i w01;
      __m128i w23;
      if constexpr (Bits == 16) {
        w01 = pair_channels(_mm_unpacklo_epi64(load_u64(p0), load_u64(p1)));
        w23 = pair_channels(_mm_unpacklo_epi64(load_u64(p2), load_u64(p3)));
      } else {
        const __m128i bytes =
            _mm_set_epi32(static_cast<int32_t>(load_u32(p3)), static_cast<int32_t>(load_u32(p2)),
                          static_cast<int32_t>(load_u32(p1)), static_cast<int32_t>(load_u32(p0)));
        w01 = pair_channels(_mm_unpacklo_epi8(bytes, zero));
        w23 = pair_channels(_mm_unpackhi_epi8(bytes, zero));
      }
      accumulate4(acc, interpolate4<Bits>(w01, _mm_unpacklo_epi32(F, F)), g);
      accumulate4(acc + 4, interpolate4<Bits>(w23, _mm_unpackhi_epi32(F, F)), g);
    }
    F = _mm_add_epi32(F, F_step);
  }
  const int64_t done_position = position + k * inc;
  mix_span_plain<Bits, Channels>(data, done_position, inc, left, right, acc, n - k);
}

void clip_sse2(int32_t* acc, int16_t* dst, int count) {
  const __m128i zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    auto* a = reinterpret_cast<__m128i*>(acc + i);
    const __m128i lo = _mm_srai_epi32(_mm_loadu_si128(a), 4);
    const __m128i hi = _mm_srai_epi32(_mm_loadu_si128(a + 1), 4);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packs_epi32(lo, hi));
    _mm_storeu_si128(a, zero);
    _mm_storeu_si128(a + 1, zero);
  }
  for (; i < count; ++i) {
    dst[i] = clip_sample(acc[i]);
    acc[i] = 0;
  }
}

const mix_kernels sse2_set = {
    "sse2",
    {{&span_sse2<8, 1>, &span_sse2<8, 2>}, {&span_sse2<16, 1>, &span_sse2<16, 2>}},
    &clip_sse2,
};

}  // namespace

const mix_kernels* sse2_mix_kernels() {
  return &sse2_set;
}

}  // namespace sonvra

#else

namespace sonvra {

const mix_kernels* sse2_mix_kernels() {
  return nullptr;
}

}  // namespace sonvra

#endif
