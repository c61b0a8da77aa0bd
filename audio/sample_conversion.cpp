/*
 * Converts runs of PCM frames between formats by way of big-endian stereo 16-bit. ConvertSampleRun
 * picks the route: a plain copy for equal formats, one half when a side is already that middle
 * form, otherwise both halves through a temporary buffer. The halves share the byte helpers at the
 * top, so 8-bit scaling and byte order are settled in one place. Widening mono duplicates the
 * sample, and packing to mono averages the two channels.
 */
#include "audio/sample_conversion.h"

#include <cstring>
#include <vector>

#include "audio/audio_sample_format.h"
#include "core/exceptions.h"

namespace {

[[noreturn]] void Unimplemented() {
  throw TRuntimeException(Str("Unimplemented sample format conversion"));
}

// Unsigned 8-bit to signed 16-bit: 0 -> -32768, 128 -> 128, 255 -> 32767.
int32_t FromU8(uint8_t u) {
  return u * 257 - 32768;
}

// Inverse of FromU8 for v in the signed 16-bit range: FromU8(u) + 32768 is u * 257, which divides
// back to u exactly. Other values truncate downwards, so 0 gives 32768 / 257 = 127, and only 32767
// reaches 255.
uint8_t ToU8(int32_t v) {
  return static_cast<uint8_t>((v + 32768) / 257);
}

void PutBE(uint8_t* out, int32_t v) {
  out[0] = static_cast<uint8_t>(v >> 8);
  out[1] = static_cast<uint8_t>(v);
}

// The cast to int16_t restores the sign: bytes FF FE combine to 65534 and come back as -2.
int32_t GetBE(const uint8_t* in) {
  return static_cast<int16_t>((in[0] << 8) | in[1]);
}

// Stereo 16-bit frames between little- and big-endian: the same swap in both directions.
void SwapStereo16Bytes(const uint8_t* in, uint8_t* out, int32_t frames) {
  for (int32_t i = 0; i < frames; ++i, in += 4, out += 4) {
    out[0] = in[1];
    out[1] = in[0];
    out[2] = in[3];
    out[3] = in[2];
  }
}

}  // namespace

void CopySampleRun(const void* src, void* dst, int32_t format, int32_t frames) {
  // The check comes before format is used as a table index, and before the frame count is looked
  // at, so an unknown format throws even for an empty run.
  if (!IsAudioFormat(format)) Unimplemented();
  if (frames <= 0) return;
  // memcpy requires that the two buffers do not overlap.
  std::memcpy(dst, src, static_cast<size_t>(frames) * AUDIOFMT_BYTES[format]);
}

void ExpandToStereo16BE(const void* src, void* dst, int32_t format, int32_t frames) {
  const auto* in = static_cast<const uint8_t*>(src);
  auto* out = static_cast<uint8_t*>(dst);
  switch (format) {
    case AUDIOFMT_STEREO_S16_BE:
      CopySampleRun(src, dst, format, frames);
      return;
    case AUDIOFMT_MONO_U8:
      for (int32_t i = 0; i < frames; ++i, out += 4) {
        PutBE(out, FromU8(in[i]));
        PutBE(out + 2, FromU8(in[i]));
      }
      return;
    case AUDIOFMT_MONO_S16_LE:
      for (int32_t i = 0; i < frames; ++i, in += 2, out += 4) {
        // The high byte of a little-endian sample comes second, so 34 12 is written as 12 34 12
        // 34, the same sample left and right.
        out[0] = out[2] = in[1];
        out[1] = out[3] = in[0];
      }
      return;
    case AUDIOFMT_MONO_S16_BE:
      for (int32_t i = 0; i < frames; ++i, in += 2, out += 4) {
        out[0] = out[2] = in[0];
        out[1] = out[3] = in[1];
      }
      return;
    case AUDIOFMT_STEREO_U8:
      for (int32_t i = 0; i < frames; ++i, in += 2, out += 4) {
        PutBE(out, FromU8(in[0]));
        PutBE(out + 2, FromU8(in[1]));
      }
      return;
    case AUDIOFMT_STEREO_S16_LE:
      SwapStereo16Bytes(in, out, frames);
      return;
    default:
      Unimplemented();
  }
}

void PackFromStereo16BE(const void* src, void* dst, int32_t format, int32_t frames) {
  const auto* in = static_cast<const uint8_t*>(src);
  auto* out = static_cast<uint8_t*>(dst);
  switch (format) {
    case AUDIOFMT_STEREO_S16_BE:
      CopySampleRun(src, dst, format, frames);
      return;
    case AUDIOFMT_MONO_U8:
      // The sum is formed in 32 bits, so two full-scale samples cannot overflow. Division
      // truncates toward zero: 5 and -8 give -3 / 2 = -1.
      for (int32_t i = 0; i < frames; ++i, in += 4) out[i] = ToU8((GetBE(in) + GetBE(in + 2)) / 2);
      return;
    case AUDIOFMT_MONO_S16_LE:
      for (int32_t i = 0; i < frames; ++i, in += 4, out += 2) {
        const int32_t m = (GetBE(in) + GetBE(in + 2)) / 2;
        out[0] = static_cast<uint8_t>(m);
        out[1] = static_cast<uint8_t>(m >> 8);
      }
      return;
    case AUDIOFMT_MONO_S16_BE:
      for (int32_t i = 0; i < frames; ++i, in += 4, out += 2)
        PutBE(out, (GetBE(in) + GetBE(in + 2)) / 2);
      return;
    case AUDIOFMT_STEREO_U8:
      for (int32_t i = 0; i < frames; ++i, in += 4, out += 2) {
        out[0] = ToU8(GetBE(in));
        out[1] = ToU8(GetBE(in + 2));
      }
      return;
    case AUDIOFMT_STEREO_S16_LE:
      SwapStereo16Bytes(in, out, frames);
      return;
    default:
      Unimplemented();
  }
}

// Mono to mono through the middle form loses nothing, because both channels hold the same value m
// and (m + m) / 2 is m again.
void ConvertSampleRun(const void* src, int32_t srcFormat, void* dst, int32_t dstFormat,
                      int32_t frames) {
  if (srcFormat == dstFormat) {
    CopySampleRun(src, dst, srcFormat, frames);
  } else if (srcFormat == AUDIOFMT_STEREO_S16_BE) {
    PackFromStereo16BE(src, dst, dstFormat, frames);
  } else if (dstFormat == AUDIOFMT_STEREO_S16_BE) {
    ExpandToStereo16BE(src, dst, srcFormat, frames);
  } else {
    // Both formats are checked before the buffer is made and dst is touched. Without this, a bad
    // dstFormat would show only in the second pass, after the whole run had been expanded.
    if (!IsAudioFormat(srcFormat) || !IsAudioFormat(dstFormat) || srcFormat == AUDIOFMT_NONE ||
        dstFormat == AUDIOFMT_NONE)
      Unimplemented();
    // A negative count is taken as 0, since the cast to size_t would otherwise ask for an enormous
    // buffer.
    std::vector<uint8_t> pivot(static_cast<size_t>(frames > 0 ? frames : 0) * 4);
    ExpandToStereo16BE(src, pivot.data(), srcFormat, frames);
    PackFromStereo16BE(pivot.data(), dst, dstFormat, frames);
  }
}
