/*
 * Rearranges the bytes of pixel runs with SSE2 or SSSE3 on x86 and with plain loops elsewhere.
 * Each public function lets a vector routine take whole blocks, gets back the number of pixels
 * done and gives the rest to the scalar loop. Both must produce the same bytes, or a pixel's
 * result would depend on its place in the run. The vector loops go on only while a full block
 * remains, so their 16-byte loads and stores stay inside the run.
 */
#include "pixmap/pixel_run_kernels.h"

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
// SSE2 is settled when compiling; the SSSE3 routines are built through target attributes and
// chosen at run time.
#define PIXEL_RUNS_X86 1
#endif

namespace {

// Scalar loops: the tails of the vector loops, and the whole run elsewhere.

void SwapRedBlueScalar(const uint8_t* src, uint8_t* dst, int count) {
  for (int i = 0; i < count; ++i, src += 4, dst += 4) {
    // All four bytes are read before any is written, so src and dst may be the same run.
    const uint8_t r = src[0], g = src[1], b = src[2], a = src[3];
    dst[0] = b, dst[1] = g, dst[2] = r, dst[3] = a;
  }
}

void Expand24Scalar(const uint8_t* src, uint8_t* dst, int count, bool bgr) {
  // Green is the middle byte in both layouts; only the outer two indexes trade places.
  const int r = bgr ? 2 : 0, b = bgr ? 0 : 2;
  for (int i = 0; i < count; ++i, src += 3, dst += 4) {
    dst[0] = src[r], dst[1] = src[1], dst[2] = src[b], dst[3] = 255;
  }
}

void Pack24Scalar(const uint8_t* src, uint8_t* dst, int count, bool bgr) {
  const int r = bgr ? 2 : 0, b = bgr ? 0 : 2;
  for (int i = 0; i < count; ++i, src += 4, dst += 3) {
    dst[r] = src[0], dst[1] = src[1], dst[b] = src[2];
  }
}

void ExpandGreyScalar(const uint8_t* src, uint8_t* dst, int count, bool alphaFromValue) {
  for (int i = 0; i < count; ++i, dst += 4) {
    const uint8_t v = src[i];
    dst[0] = v, dst[1] = v, dst[2] = v, dst[3] = alphaFromValue ? v : 255;
  }
}

void PackGreyScalar(const uint8_t* src, uint8_t* dst, int count) {
  for (int i = 0; i < count; ++i, src += 4)
    dst[i] = static_cast<uint8_t>((src[0] + src[1] + src[2]) / 3);
}

#ifdef PIXEL_RUNS_X86

// Unaligned access, so runs may start at any byte address.
__m128i Load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
void Store(uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// The 3-byte formats need a byte shuffle, which older x86 processors lack.
bool HasByteShuffle() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

// Returns the number of pixels done; the caller finishes the rest.
int SwapRedBlueSse2(const uint8_t* src, uint8_t* dst, int count) {
  const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
  const __m128i swapped = _mm_set1_epi32(0x00FF00FF);
  auto swap = [&](__m128i v) {
    // Rotating by 16 bits exchanges bytes 0 and 2, and the masks take green and alpha from the
    // unrotated word. 0x44332211 rotates to 0x22114433, and the two masked halves join as
    // 0x44112233.
    const __m128i rotated = _mm_or_si128(_mm_srli_epi32(v, 16), _mm_slli_epi32(v, 16));
    return _mm_or_si128(_mm_and_si128(v, keep), _mm_and_si128(rotated, swapped));
  };
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i a = Load(src + 4 * i), b = Load(src + 4 * i + 16);
    Store(dst + 4 * i, swap(a));
    Store(dst + 4 * i + 16, swap(b));
  }
  return i;
}

__attribute__((target("ssse3"))) __m128i Expand4(__m128i v, __m128i order) {
  // An index of -1 makes the shuffle write 0, leaving the alpha byte free for the OR to set to
  // 255.
  return _mm_or_si128(_mm_shuffle_epi8(v, order), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

__attribute__((target("ssse3"))) int Expand24Ssse3(const uint8_t* src, uint8_t* dst, int count,
                                                   bool bgr) {
  // Only input bytes 0 to 11 are picked, so a group may carry unrelated bytes in its top four.
  const __m128i order = bgr ? _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1)
                            : _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  int i = 0;
  // 16 pixels are 48 source bytes: three loads, cut into four 12-byte groups.
  for (; i + 16 <= count; i += 16) {
    const uint8_t* s = src + 3 * i;
    const __m128i a = Load(s), b = Load(s + 16), c = Load(s + 32);
    uint8_t* d = dst + 4 * i;
    Store(d, Expand4(a, order));
    // The groups start at source bytes 0, 12, 24 and 36. The second straddles a and b, the third
    // begins 8 bytes into b, and the last lies 4 bytes into c.
    Store(d + 16, Expand4(_mm_alignr_epi8(b, a, 12), order));
    Store(d + 32, Expand4(_mm_alignr_epi8(c, b, 8), order));
    Store(d + 48, Expand4(_mm_srli_si128(c, 4), order));
  }
  return i;
}

__attribute__((target("ssse3"))) int Pack24Ssse3(const uint8_t* src, uint8_t* dst, int count,
                                                 bool bgr) {
  // The four -1 entries clear the top bytes, which the ORs below need to join neighbouring groups
  // without mixing them.
  const __m128i order = bgr ? _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1)
                            : _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  int i = 0;
  // Four groups of 4 pixels each shrink to 12 bytes, joined into three full stores.
  for (; i + 16 <= count; i += 16) {
    const uint8_t* s = src + 4 * i;
    const __m128i a = _mm_shuffle_epi8(Load(s), order);
    const __m128i b = _mm_shuffle_epi8(Load(s + 16), order);
    const __m128i c = _mm_shuffle_epi8(Load(s + 32), order);
    const __m128i d = _mm_shuffle_epi8(Load(s + 48), order);
    uint8_t* o = dst + 3 * i;
    // The first store takes 12 bytes of a and 4 of b, the second the other 8 of b and 8 of c, the
    // third the last 4 of c and 12 of d.
    Store(o, _mm_or_si128(a, _mm_slli_si128(b, 12)));
    Store(o + 16, _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
    Store(o + 32, _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
  }
  return i;
}

int ExpandGreySse2(const uint8_t* src, uint8_t* dst, int count, bool alphaFromValue) {
  // Zero leaves the copied value in the alpha byte; otherwise the OR forces it to 255.
  const __m128i alpha =
      alphaFromValue ? _mm_setzero_si128() : _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i v = Load(src + i);
    // Doubling twice makes four copies: v0 v1 becomes v0 v0 v1 v1 here, and the 16-bit unpacks
    // below turn that into v0 four times, then v1 four times.
    const __m128i lo = _mm_unpacklo_epi8(v, v), hi = _mm_unpackhi_epi8(v, v);
    uint8_t* d = dst + 4 * i;
    Store(d, _mm_or_si128(_mm_unpacklo_epi16(lo, lo), alpha));
    Store(d + 16, _mm_or_si128(_mm_unpackhi_epi16(lo, lo), alpha));
    Store(d + 32, _mm_or_si128(_mm_unpacklo_epi16(hi, hi), alpha));
    Store(d + 48, _mm_or_si128(_mm_unpackhi_epi16(hi, hi), alpha));
  }
  return i;
}

int PackGreySse2(const uint8_t* src, uint8_t* dst, int count) {
  const __m128i low = _mm_set1_epi32(0xFF);
  // x / 3 == (x * 0xAAAB) >> 17 for every sum 0 to 765.
  const __m128i third = _mm_set1_epi16(static_cast<short>(0xAAAB));
  // Adds red, green and blue in each 32-bit lane and leaves out alpha, the top byte; the sum is at
  // most 765.
  auto sum = [&](__m128i v) {
    return _mm_add_epi32(
        _mm_add_epi32(_mm_and_si128(v, low), _mm_and_si128(_mm_srli_epi32(v, 8), low)),
        _mm_and_si128(_mm_srli_epi32(v, 16), low));
  };
  // The high half of the product is already shifted by 16, so one more bit completes the 17. A sum
  // of 300 gives 200, then 100.
  auto divide = [&](__m128i sums16) { return _mm_srli_epi16(_mm_mulhi_epu16(sums16, third), 1); };
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const uint8_t* s = src + 4 * i;
    // Sums up to 765 fit in 16 signed bits, so the saturating pack changes no value and only
    // narrows the lanes.
    const __m128i lo = _mm_packs_epi32(sum(Load(s)), sum(Load(s + 16)));
    const __m128i hi = _mm_packs_epi32(sum(Load(s + 32)), sum(Load(s + 48)));
    // The quotients are at most 255, so this pack does not clip either.
    Store(dst + i, _mm_packus_epi16(divide(lo), divide(hi)));
  }
  return i;
}

#endif

}  // namespace

void SwapRedBlueRun(const uint8_t* src, uint8_t* dst, int count) {
  int done = 0;
#ifdef PIXEL_RUNS_X86
  done = SwapRedBlueSse2(src, dst, count);
#endif
  // With count 21 the vector loop does 16 pixels, and the scalar loop takes the last 5 from byte
  // 64 on.
  SwapRedBlueScalar(src + 4 * done, dst + 4 * done, count - done);
}

void Expand24ToRGBARun(const uint8_t* src, uint8_t* dst, int count, bool bgr) {
  int done = 0;
#ifdef PIXEL_RUNS_X86
  // Without the byte shuffle done stays 0 and the scalar loop takes the whole run.
  if (HasByteShuffle()) done = Expand24Ssse3(src, dst, count, bgr);
#endif
  Expand24Scalar(src + 3 * done, dst + 4 * done, count - done, bgr);
}

void PackRGBATo24Run(const uint8_t* src, uint8_t* dst, int count, bool bgr) {
  int done = 0;
#ifdef PIXEL_RUNS_X86
  if (HasByteShuffle()) done = Pack24Ssse3(src, dst, count, bgr);
#endif
  Pack24Scalar(src + 4 * done, dst + 3 * done, count - done, bgr);
}

void ExpandGreyToRGBARun(const uint8_t* src, uint8_t* dst, int count, bool alphaFromValue) {
  int done = 0;
#ifdef PIXEL_RUNS_X86
  done = ExpandGreySse2(src, dst, count, alphaFromValue);
#endif
  // The offsets differ because a grey pixel is 1 byte in the source and 4 in the destination.
  ExpandGreyScalar(src + done, dst + 4 * done, count - done, alphaFromValue);
}

void PackRGBAToGreyRun(const uint8_t* src, uint8_t* dst, int count) {
  int done = 0;
#ifdef PIXEL_RUNS_X86
  done = PackGreySse2(src, dst, count);
#endif
  // Here the source moves 4 bytes per pixel and the destination 1.
  PackGreyScalar(src + 4 * done, dst + done, count - done);
}
