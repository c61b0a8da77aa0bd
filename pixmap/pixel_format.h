#pragma once

#include <cstdint>

// Pixel formats: the byte layout of one pixel, listed in memory order.
inline constexpr int PIXFMT_I8 = 1;           // grey level
inline constexpr int PIXFMT_A8 = 2;           // alpha over white
inline constexpr int PIXFMT_BGR888 = 3;       // B, G, R
inline constexpr int PIXFMT_RGB888 = 4;       // R, G, B
inline constexpr int PIXFMT_BGRA8888 = 5;     // B, G, R, A: a little-endian ARGB word
inline constexpr int PIXFMT_RGBA8888 = 6;     // R, G, B, A: the pivot of every conversion
inline constexpr int PIXFMT_RED8 = 7;         // R
inline constexpr int PIXFMT_GREEN8 = 8;       // G
inline constexpr int PIXFMT_BLUE8 = 9;        // B
inline constexpr int PIXFMT_ALPHA8 = 10;      // A over black
inline constexpr int PIXFMT_INTENSITY8 = 11;  // one value for R, G, B and A
inline constexpr int PIXFMT_LUMINANCE8 = 12;  // one value for R, G and B

// Indexed by format value; entry 0 stands for "no format".
inline constexpr int PIXFMT_BYTES[13] = {0, 1, 1, 3, 3, 4, 4, 1, 1, 1, 1, 1, 1};
// Whether a format carries alpha. INTENSITY8 reports none although its value also feeds alpha
// when it is expanded.
inline constexpr int PIXFMT_ALPHA_BITS[13] = {0, 0, 8, 0, 0, 8, 8, 0, 0, 0, 8, 0, 0};

// One pixel to and from a 32-bit ARGB colour (alpha in bits 24-31, blue in 0-7). Defined for
// formats 1 to 6: the single-channel formats load as 0 and are left untouched by a store.
uint32_t LoadPixelColour(const uint8_t* pixel, int format);
void StorePixelColour(uint8_t* pixel, int format, uint32_t argb);
