#pragma once

#include <cstdint>

// The built-in 8 by 16 bitmap font of the character codes 32 to 127, generated at build time
// from tools/font/font8x16.txt. It is 16 rows of 96 bytes: byte 96 * row + (code - 32) holds
// that pixel row of the glyph, bit k being column k counted from the left; a set bit is ink.
constexpr int32_t kBuiltinFontSize = 1536;
extern const uint8_t kBuiltinFontBytes[kBuiltinFontSize];
