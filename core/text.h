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
// Lowers the ASCII letters A to Z only, leaving every other code unit as it is.
TString LowerAscii(std::u16string_view text);

// Longest text, in code units, that a message quotes whole.
constexpr size_t kMessageQuoteLimit = 200;
// Text to quote in a message or an exception: itself when it has at most kMessageQuoteLimit
// code units, else its first kMessageQuoteLimit followed by "... (N characters)", so that a
// name read from a damaged or hostile file cannot make an error text of megabytes.
TString CutForMessage(std::u16string_view text);
