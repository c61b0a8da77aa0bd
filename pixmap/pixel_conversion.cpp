/*
 * Converts runs of pixels between formats with RGBA8888 as the common middle. ConvertPixelRun
 * picks the route: equal formats are copied, a run with RGBA on one side takes a single expand or
 * pack step, and other pairs take both steps through a stack buffer. The two switches pass the
 * grey, 24-bit and BGRA layouts to the run kernels and handle single channels with the loops here.
 * A format that no case lists leaves the destination untouched.
 */
#include "pixmap/pixel_conversion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "pixmap/pixel_format.h"
#include "pixmap/pixel_run_kernels.h"

namespace {

// One source byte placed in a single RGBA channel, the others fixed.
void ExpandChannel(const uint8_t* src, uint8_t* dst, int count, int channel, uint32_t rest) {
  for (int i = 0; i < count; ++i, dst += 4) {
    // The whole word is written first and the channel byte laid over it, so rest matters only for
    // the other three bytes. A RED8 value of 40 becomes 40, 0, 0, 255.
    std::memcpy(dst, &rest, 4);
    dst[channel] = src[i];
  }
}

void PackChannel(const uint8_t* src, uint8_t* dst, int count, int channel) {
  for (int i = 0; i < count; ++i) dst[i] = src[4 * i + channel];
}

// An RGBA pixel with the given bytes, as its native word.
uint32_t RGBAWord(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  // Built through memory rather than with shifts, so the bytes stay in R, G, B, A order whatever
  // the machine's byte order.
  const uint8_t bytes[4] = {r, g, b, a};
  uint32_t word;
  std::memcpy(&word, bytes, 4);
  return word;
}

}  // namespace

void CopyPixelRun(const void* src, void* dst, int format, int count) {
  // The count test also keeps a negative count from becoming a huge size_t, and memmove allows the
  // runs to overlap.
  if (count > 0 && src != dst)
    std::memmove(dst, src, static_cast<size_t>(count) * PIXFMT_BYTES[format]);
}

void ExpandToRGBA(const void* source, void* destination, int srcFormat, int count) {
  const auto* src = static_cast<const uint8_t*>(source);
  auto* dst = static_cast<uint8_t*>(destination);
  switch (srcFormat) {
    case PIXFMT_I8:
    case PIXFMT_LUMINANCE8:
      ExpandGreyToRGBARun(src, dst, count, false);
      break;
    // The value also becomes alpha: 100 expands to 100, 100, 100, 100, where the grey formats
    // above give 100, 100, 100, 255.
    case PIXFMT_INTENSITY8:
      ExpandGreyToRGBARun(src, dst, count, true);
      break;
    case PIXFMT_A8:
      ExpandChannel(src, dst, count, 3, RGBAWord(255, 255, 255, 0));
      break;
    case PIXFMT_BGR888:
      Expand24ToRGBARun(src, dst, count, true);
      break;
    case PIXFMT_RGB888:
      Expand24ToRGBARun(src, dst, count, false);
      break;
    case PIXFMT_BGRA8888:
      // Swapping red and blue is its own inverse, so PackFromRGBA uses the same kernel.
      SwapRedBlueRun(src, dst, count);
      break;
    case PIXFMT_RGBA8888:
      CopyPixelRun(src, dst, PIXFMT_RGBA8888, count);
      break;
    case PIXFMT_RED8:
      ExpandChannel(src, dst, count, 0, RGBAWord(0, 0, 0, 255));
      break;
    case PIXFMT_GREEN8:
      ExpandChannel(src, dst, count, 1, RGBAWord(0, 0, 0, 255));
      break;
    case PIXFMT_BLUE8:
      ExpandChannel(src, dst, count, 2, RGBAWord(0, 0, 0, 255));
      break;
    case PIXFMT_ALPHA8:
      // Black under the alpha, where A8 puts white: 128 becomes 0, 0, 0, 128 here and 255, 255,
      // 255, 128 there.
      ExpandChannel(src, dst, count, 3, RGBAWord(0, 0, 0, 0));
      break;
    default:
      break;
  }
}

void PackFromRGBA(const void* source, void* destination, int dstFormat, int count) {
  const auto* src = static_cast<const uint8_t*>(source);
  auto* dst = static_cast<uint8_t*>(destination);
  switch (dstFormat) {
    case PIXFMT_I8:
    case PIXFMT_LUMINANCE8:
      PackRGBAToGreyRun(src, dst, count);
      break;
    // Both keep only the alpha byte; the colour that tells them apart appears only when they are
    // expanded.
    case PIXFMT_A8:
    case PIXFMT_ALPHA8:
      PackChannel(src, dst, count, 3);
      break;
    case PIXFMT_BGR888:
      PackRGBATo24Run(src, dst, count, true);
      break;
    case PIXFMT_RGB888:
      PackRGBATo24Run(src, dst, count, false);
      break;
    case PIXFMT_BGRA8888:
      SwapRedBlueRun(src, dst, count);
      break;
    case PIXFMT_RGBA8888:
      CopyPixelRun(src, dst, PIXFMT_RGBA8888, count);
      break;
    case PIXFMT_RED8:
      PackChannel(src, dst, count, 0);
      break;
    case PIXFMT_GREEN8:
      PackChannel(src, dst, count, 1);
      break;
    case PIXFMT_BLUE8:
      PackChannel(src, dst, count, 2);
      break;
    case PIXFMT_INTENSITY8:
      for (int i = 0; i < count; ++i, src += 4) {
        // The mean of all four channels, rounded down: 10, 20, 30, 255 sums to 315 and gives 78.
        // An expanded intensity pixel packs back to its own value, since four times v shifted by 2
        // is v.
        dst[i] = static_cast<uint8_t>((src[0] + src[1] + src[2] + src[3]) >> 2);
      }
      break;
    default:
      break;
  }
}

void ConvertPixelRun(const void* src, int srcFormat, void* dst, int dstFormat, int count) {
  if (srcFormat == dstFormat) {
    CopyPixelRun(src, dst, srcFormat, count);
  } else if (srcFormat == PIXFMT_RGBA8888) {
    PackFromRGBA(src, dst, dstFormat, count);
  } else if (dstFormat == PIXFMT_RGBA8888) {
    ExpandToRGBA(src, dst, srcFormat, count);
  } else {
    // Through RGBA in chunks small enough for the stack, so a long run allocates nothing.
    constexpr int kChunk = 512;
    alignas(16) uint8_t rgba[kChunk * 4];
    const auto* from = static_cast<const uint8_t*>(src);
    auto* to = static_cast<uint8_t*>(dst);
    // A run of 1200 pixels is done as 512, 512 and 176. The offset is counted in pixels and scaled
    // by each format's own size, so source and destination advance at different byte rates.
    for (int done = 0; done < count; done += kChunk) {
      const int n = std::min(kChunk, count - done);
      ExpandToRGBA(from + done * PIXFMT_BYTES[srcFormat], rgba, srcFormat, n);
      PackFromRGBA(rgba, to + done * PIXFMT_BYTES[dstFormat], dstFormat, n);
    }
  }
}
