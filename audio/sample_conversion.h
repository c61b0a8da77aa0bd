#pragma once

#include <cstdint>

// Copies frames * AUDIOFMT_BYTES[format] bytes.
void CopySampleRun(const void* src, void* dst, int32_t format, int32_t frames);
// Converts a run of frames between any two formats through big-endian stereo 16-bit: one pass
// when either side is that pivot, else two passes over a temporary buffer. A format outside
// the table raises a TRuntimeException "Unimplemented sample format conversion".
void ConvertSampleRun(const void* src, int32_t srcFormat, void* dst, int32_t dstFormat,
                      int32_t frames);
// The two halves of a conversion; dst and src of the pivot side hold 4 bytes per frame.
void ExpandToStereo16BE(const void* src, void* dst, int32_t format, int32_t frames);
void PackFromStereo16BE(const void* src, void* dst, int32_t format, int32_t frames);
