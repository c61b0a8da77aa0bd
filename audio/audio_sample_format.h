#pragma once

#include <cstdint>

// Sample formats of TAudioSample. AUDIOFMT_STEREO_S16_BE is the pivot of every conversion.
constexpr int32_t AUDIOFMT_NONE = 0;
constexpr int32_t AUDIOFMT_MONO_U8 = 1;        // one unsigned byte, 128 = silence
constexpr int32_t AUDIOFMT_MONO_S16_LE = 2;    // signed 16-bit little-endian
constexpr int32_t AUDIOFMT_MONO_S16_BE = 3;    // signed 16-bit big-endian
constexpr int32_t AUDIOFMT_STEREO_U8 = 4;      // left byte, right byte, unsigned
constexpr int32_t AUDIOFMT_STEREO_S16_LE = 5;  // left then right, signed 16-bit little-endian
constexpr int32_t AUDIOFMT_STEREO_S16_BE = 6;  // left then right, signed 16-bit big-endian

// Bytes per frame and channels, indexed by format.
inline constexpr int32_t AUDIOFMT_BYTES[] = {0, 1, 2, 2, 2, 4, 4};
inline constexpr int32_t AUDIOFMT_CHANNELS[] = {0, 1, 1, 1, 2, 2, 2};

// True for AUDIOFMT_NONE to AUDIOFMT_STEREO_S16_BE, the formats the tables can be indexed with.
constexpr bool IsAudioFormat(int32_t format) {
  return format >= AUDIOFMT_NONE && format <= AUDIOFMT_STEREO_S16_BE;
}
