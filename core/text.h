#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Engine strings are sequences of 16-bit code units. Where text meets bytes (streams, file
// names, the window system, the terminal) each character is its low 8 bits; these are the only
// conversions between the two, so that rule lives in one place.
using TString = std::u16string;

// Each byte becomes the code unit of the same value.
TString StringFromBytes(std::string_view bytes);
// Each code unit keeps its low 8 bits.
std::string StringToBytes(std::u16string_view text);
// Plain ASCII literal to engine string (each char taken as an unsigned byte).
inline TString Str(std::string_view ascii) {
  return StringFromBytes(ascii);
}

TString StringFromInt(int64_t value);
// The whole number the text holds: spaces, tabs and line breaks around it, an optional sign and
// decimal digits. Anything else (empty text, other characters, digits followed by more text, a
// number outside int32_t) answers fallback, so that a damaged file reads as "no value".
int32_t StringToInt(std::u16string_view text, int32_t fallback);
// The number the text holds, as StringFromFloat writes it or in the usual decimal and exponent
// forms ("2.5", "-1e3", ".5", "inf", "nan"), with the same spaces allowed; anything else, or a
// value beyond float's range, answers fallback.
float StringToFloat(std::u16string_view text, float fallback);
// The number as text. With digits -1 (the default) the shortest text that StringToFloat reads
// back as the same float: 0.1f gives "0.1", 3.0f gives "3", 1e20f gives "1e+20". With digits 0
// or more, fixed notation with that many decimals, rounded: StringFromFloat(2.456f, 2) is "2.46".
TString StringFromFloat(float value, int32_t digits = -1);
// Lowers the ASCII letters A to Z only, leaving every other code unit as it is.
TString LowerAscii(std::u16string_view text);

// Longest text, in code units, that a message quotes whole.
constexpr size_t kMessageQuoteLimit = 200;
// Text to quote in a message or an exception: itself when it has at most kMessageQuoteLimit
// code units, else its first kMessageQuoteLimit followed by "... (N characters)", so that a
// name read from a damaged or hostile file cannot make an error text of megabytes.
TString CutForMessage(std::u16string_view text);
