// The mixer's loops with AVX2, chosen at run time where the processor has it: eight frames at a
// time. Only the functions marked MIX_AVX2 use the instructions, so the library still runs on any
// x86-64. Each frame's elements are fetched with a plain load: the processors measured ran that
// faster than gathers. The loops follow the rules in mix_frame.h bit for bit. Everything here
// runs on the mixing thread and never allocates, locks, waits or does I/O.
#include "audio/mixer/mix_kernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

#include "audio/mixer/mix_frame.h"

#define MIX_AVX2 __attribute__((target("avx2")))

namespace sonvra {

namespace {

// Frame k of a span lies at T + k * tinc, where T is the position counted in frames rather than
// interleaved samples (position >> 1 for stereo, exact because a constant stereo step is even).
// Its high word is the frame's index, bits 16 to 31 of its low word the interpolation fraction:
// eight frames' low words make one vector.
MIX_AVX2 __m256i first_low_words(int64_t t, int64_t tinc) {
  alignas(32) uint32_t lo[8];
  for (int k = 0; k < 8; ++k) lo[k] = static_cast<uint32_t>(t + k * tinc);
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(lo));
}

// Lanes of element pairs (a0 low, a1 high, as int16) and position words F: the interpolated
// value in the signed 16-bit range. a0 * 65536 + (a1 - a0) * (F >> 16) always fits 32 bits, so
// the product's low word is enough.
template <int Bits>
MIX_AVX2 __m256i interpolate8(__m256i w, __m256i F) {
  const __m256i d = _mm256_madd_epi16(w, _mm256_set1_epi32(0x0001FFFF));
  const __m256i v =
      _mm256_add_epi32(_mm256_slli_epi32(w, 16), _mm256_mullo_epi32(d, _mm256_srli_epi32(F, 16)));
  if constexpr (Bits == 16) return _mm256_srai_epi32(v, 16);
  return _mm256_sub_epi32(_mm256_srai_epi32(v, 8), _mm256_set1_epi32(32768));
}

// x (values in the int16 range) times the gains in the low halves of g, shifted and added.
MIX_AVX2 void accumulate8(int32_t* acc, __m256i x, __m256i g) {
  auto* slot = reinterpret_cast<__m256i*>(acc);
  const __m256i product = _mm256_srai_epi32(_mm256_madd_epi16(x, g), 8);
  _mm256_storeu_si256(slot, _mm256_add_epi32(_mm256_loadu_si256(slot), product));
}

// Eight frames' values as [0 1 4 5 | 2 3 6 7]: unpacking that with itself pairs each frame's
// value for both sides of the output, frames 0 to 3 in the low half and 4 to 7 in the high.
MIX_AVX2 __m256i spread_order(__m256i v) {
  return _mm256_permute4x64_epi64(v, _MM_SHUFFLE(3, 1, 2, 0));
}

MIX_AVX2 uint16_t load_u16(const uint8_t* p) {
  uint16_t v;
  __builtin_memcpy(&v, p, 2);
  return v;
}

MIX_AVX2 int32_t load_i32(const uint8_t* p) {
  int32_t v;
  __builtin_memcpy(&v, p, 4);
  return v;
}

MIX_AVX2 long long load_i64(const uint8_t* p) {
  long long v;
  __builtin_memcpy(&v, p, 8);
  return v;
}

// Voices at steps up to about 1.6 frames: eight frames' elements all lie within one or two
// vector loads, from which a permute or a byte shuffle picks each frame's pair, much cheaper than
// one load per frame. The loads reach up to 32 bytes past the guard frame, into PCM_SAMPLE_SLACK.
// Answers the number of frames done, a multiple of 8.
template <int Bits, int Channels>
MIX_AVX2 int window_span(const uint8_t* data, int64_t t, int64_t tinc, __m256i g, int32_t* acc,
                         int n) {
  // Frame k lies off_k frames after frame 0: the high word of k * tinc, plus the carry out of
  // adding its low word to frame 0's. The carry shows where the sum came out below its addend.
  alignas(32) int32_t high[8];
  alignas(32) uint32_t low[8];
  for (int k = 0; k < 8; ++k) {
    high[k] = static_cast<int32_t>((k * tinc) >> 32);
    low[k] = static_cast<uint32_t>(k * tinc);
  }
  const __m256i sign = _mm256_set1_epi32(INT32_MIN);
  const __m256i k_high = _mm256_load_si256(reinterpret_cast<const __m256i*>(high));
  const __m256i k_low =
      _mm256_xor_si256(_mm256_load_si256(reinterpret_cast<const __m256i*>(low)), sign);
  const __m256i step_lo = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(8 * tinc)));
  // Stereo: each frame takes itself and the next.
  const __m256i next = _mm256_setr_epi32(0, 1, 0, 1, 0, 1, 0, 1);
  // Stereo frame pairs (L0 R0 L1 R1) as element pairs (L0 L1) (R0 R1).
  const __m256i pair = _mm256_setr_epi8(0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15, 0, 1,
                                        4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15);
  __m256i F8 = first_low_words(t, tinc);
  int k = 0;
  for (; k + 8 <= n; k += 8, acc += 16) {
    constexpr int frame_bytes = Channels * Bits / 8;
    const uint8_t* first = data + (t >> 32) * frame_bytes;
    const __m256i off =
        _mm256_sub_epi32(k_high, _mm256_cmpgt_epi32(k_low, _mm256_xor_si256(F8, sign)));
    if constexpr (Channels == 1) {
      __m256i w;
      if constexpr (Bits == 16) {
        // From the first element on, as pairs starting at even and at odd offsets.
        const __m256i even = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first));
        const __m256i odd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + 2));
        const __m256i half = _mm256_srli_epi32(off, 1);
        w = _mm256_castps_si256(
            _mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(even, half)),
                             _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(odd, half)),
                             _mm256_castsi256_ps(_mm256_slli_epi32(off, 31))));
      } else {
        // Byte indices (off_k, off_k + 1) for the eight frames, gathered into one 128-bit half.
        const __m256i twice =
            _mm256_setr_epi8(0, 0, 4, 4, 8, 8, 12, 12, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 4, 4,
                             8, 8, 12, 12, -1, -1, -1, -1, -1, -1, -1, -1);
        const __m256i indices = _mm256_permute4x64_epi64(
            _mm256_add_epi8(_mm256_shuffle_epi8(off, twice), _mm256_set1_epi16(0x0100)),
            _MM_SHUFFLE(2, 0, 2, 0));
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
        w = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(bytes, _mm256_castsi256_si128(indices)));
      }
      const __m256i x = spread_order(interpolate8<Bits>(w, F8));
      accumulate8(acc, _mm256_unpacklo_epi32(x, x), g);
      accumulate8(acc + 8, _mm256_unpackhi_epi32(x, x), g);
    } else {
      // Frames 0 to 3 from the first frame on, frames 4 to 7 from frame 4 on.
      const uint8_t* fourth = data + ((t + 4 * tinc) >> 32) * frame_bytes;
      const __m256i off4 = _mm256_permutevar8x32_epi32(off, _mm256_set1_epi32(4));
      __m256i w0;
      __m256i w1;
      if constexpr (Bits == 16) {
        const __m256i ordered = spread_order(off);
        const __m256i i0 = _mm256_add_epi32(_mm256_unpacklo_epi32(ordered, ordered), next);
        const __m256i i1 =
            _mm256_sub_epi32(_mm256_add_epi32(_mm256_unpackhi_epi32(ordered, ordered), next), off4);
        const __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first));
        const __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fourth));
        w0 = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(a0, i0), pair);
        w1 = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(a1, i1), pair);
      } else {
        // Byte indices (2o, 2o + 2, 2o + 1, 2o + 3) for a frame o frames into its window: the
        // element pairs (L0 L1) (R0 R1) once widened.
        const __m256i spread = _mm256_set1_epi32(0x02020202);
        const __m256i order = _mm256_set1_epi32(0x03010200);
        const __m256i i0 = _mm256_add_epi32(_mm256_mullo_epi32(off, spread), order);
        const __m256i i1 =
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(off, off4), spread), order);
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fourth));
        w0 = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(b0, _mm256_castsi256_si128(i0)));
        w1 = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(b1, _mm256_extracti128_si256(i1, 1)));
      }
      const __m256i F = spread_order(F8);
      accumulate8(acc, interpolate8<Bits>(w0, _mm256_unpacklo_epi32(F, F)), g);
      accumulate8(acc + 8, interpolate8<Bits>(w1, _mm256_unpackhi_epi32(F, F)), g);
    }
    t += 8 * tinc;
    F8 = _mm256_add_epi32(F8, step_lo);
  }
  return k;
}

template <int Bits, int Channels>
MIX_AVX2 void span_avx2(const uint8_t* data, int64_t position, int64_t inc, int32_t left,
                        int32_t right, int32_t* acc, int n) {
  // A gain of +32768 (an inverted full negative volume) does not fit the 16-bit multiply.
  if (left > 32767 || right > 32767 || n < 8) {
    mix_span_plain<Bits, Channels>(data, position, inc, left, right, acc, n);
    return;
  }
  constexpr int shift = Channels - 1;
  constexpr int frame_bytes = Channels * Bits / 8;
  const int64_t tinc = inc >> shift;
  int64_t t = position >> shift;
  __m256i F8 = first_low_words(t, tinc);
  const uint64_t step = static_cast<uint64_t>(8 * tinc);
  const __m256i step_lo = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(step)));
  const __m256i g = _mm256_set_epi32(right & 0xFFFF, left & 0xFFFF, right & 0xFFFF, left & 0xFFFF,
                                     right & 0xFFFF, left & 0xFFFF, right & 0xFFFF, left & 0xFFFF);
  // Stereo frame pairs (L0 R0 L1 R1) as element pairs (L0 L1) (R0 R1).
  const __m256i pair = _mm256_setr_epi8(0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15, 0, 1,
                                        4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15);
  int k = 0;
  // Up to 7 mono steps within 14 elements, 3 stereo steps within 6 frames.
  constexpr int64_t window_limit = Channels == 1 ? (int64_t{13} << 32) / 7 : (int64_t{5} << 32) / 3;
  if (tinc <= window_limit) {
    // Leaves fewer than 8 frames, which the plain tail below takes.
    k = window_span<Bits, Channels>(data, t, tinc, g, acc, n);
    acc += 2 * k;
  }
  for (; k + 8 <= n; k += 8, acc += 16) {
    const uint8_t* p[8];
    for (int j = 0; j < 8; ++j) {
      p[j] = data + (t >> 32) * frame_bytes;
      t += tinc;
    }
    if constexpr (Channels == 1) {
      __m256i w;
      if constexpr (Bits == 16) {
        w = _mm256_setr_epi32(load_i32(p[0]), load_i32(p[1]), load_i32(p[2]), load_i32(p[3]),
                              load_i32(p[4]), load_i32(p[5]), load_i32(p[6]), load_i32(p[7]));
      } else {
        w = _mm256_cvtepu8_epi16(_mm_setr_epi16(load_u16(p[0]), load_u16(p[1]), load_u16(p[2]),
                                                load_u16(p[3]), load_u16(p[4]), load_u16(p[5]),
                                                load_u16(p[6]), load_u16(p[7])));
      }
      const __m256i x = spread_order(interpolate8<Bits>(w, F8));
      accumulate8(acc, _mm256_unpacklo_epi32(x, x), g);
      accumulate8(acc + 8, _mm256_unpackhi_epi32(x, x), g);
    } else {
      __m256i w0;
      __m256i w1;
      if constexpr (Bits == 16) {
        w0 = _mm256_shuffle_epi8(
            _mm256_setr_epi64x(load_i64(p[0]), load_i64(p[1]), load_i64(p[2]), load_i64(p[3])),
            pair);
        w1 = _mm256_shuffle_epi8(
            _mm256_setr_epi64x(load_i64(p[4]), load_i64(p[5]), load_i64(p[6]), load_i64(p[7])),
            pair);
      } else {
        w0 = _mm256_shuffle_epi8(
            _mm256_cvtepu8_epi16(
                _mm_setr_epi32(load_i32(p[0]), load_i32(p[1]), load_i32(p[2]), load_i32(p[3]))),
            pair);
        w1 = _mm256_shuffle_epi8(
            _mm256_cvtepu8_epi16(
                _mm_setr_epi32(load_i32(p[4]), load_i32(p[5]), load_i32(p[6]), load_i32(p[7]))),
            pair);
      }
      const __m256i F = spread_order(F8);
      accumulate8(acc, interpolate8<Bits>(w0, _mm256_unpacklo_epi32(F, F)), g);
      accumulate8(acc + 8, interpolate8<Bits>(w1, _mm256_unpackhi_epi32(F, F)), g);
    }
    F8 = _mm256_add_epi32(F8, step_lo);
  }
  mix_span_plain<Bits, Channels>(data, position + k * inc, inc, left, right, acc, n - k);
}

MIX_AVX2 void clip_avx2(int32_t* acc, int16_t* dst, int count) {
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    auto* a = reinterpret_cast<__m256i*>(acc + i);
    const __m256i lo = _mm256_srai_epi32(_mm256_loadu_si256(a), 4);
    const __m256i hi = _mm256_srai_epi32(_mm256_loadu_si256(a + 1), 4);
    const __m256i packed =
        _mm256_permute4x64_epi64(_mm256_packs_epi32(lo, hi), _MM_SHUFFLE(3, 1, 2, 0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), packed);
    _mm256_storeu_si256(a, zero);
    _mm256_storeu_si256(a + 1, zero);
  }
  for (; i < count; ++i) {
    dst[i] = clip_sample(acc[i]);
    acc[i] = 0;
  }
}

const mix_kernels avx2_set = {
    "avx2",
    {{&span_avx2<8, 1>, &span_avx2<8, 2>}, {&span_avx2<16, 1>, &span_avx2<16, 2>}},
    &clip_avx2,
};
}  // namespace

const mix_kernels* avx2_mix_kernels() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported ? &avx2_set : nullptr;
}

}  // namespace sonvra

#else

namespace sonvra {

const mix_kernels* avx2_mix_kernels() {
  return nullptr;
}

}  // namespace sonvra

#endif
