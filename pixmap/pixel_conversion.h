#pragma once

// Conversion of pixel runs between the formats of pixel_format.h. Every conversion pivots on
// PIXFMT_RGBA8888. Addresses are raw bytes; the routines check nothing and a count of 0 writes
// nothing.

// count pixels of one format copied byte for byte.
void CopyPixelRun(const void* src, void* dst, int format, int count);
// count pixels of srcFormat at src written as 4-byte RGBA pixels at dst.
void ExpandToRGBA(const void* src, void* dst, int srcFormat, int count);
// count 4-byte RGBA pixels at src written as pixels of dstFormat at dst.
void PackFromRGBA(const void* src, void* dst, int dstFormat, int count);
// The general conversion. Source and destination must not overlap, except in a copy between
// equal formats.
void ConvertPixelRun(const void* src, int srcFormat, void* dst, int dstFormat, int count);
