#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/text.h"

// One argument of FormatString, seen through a view for the length of the call; FormatString
// builds them, a game has no need to.
struct TFormatArg {
  enum TKind : uint8_t { SIGNED, UNSIGNED, SINGLE, DOUBLE, TEXT16, TEXT8, CHAR16 };

  TKind Kind = SIGNED;
  int64_t Signed = 0;
  uint64_t Unsigned = 0;
  double Double = 0.0;
  float Single = 0.0f;
  char16_t Char = 0;
  std::u16string_view Text16;
  std::string_view Text8;

  // Whole numbers (bool too, as 0 or 1); char and char16_t are characters, not numbers.
  template <std::integral T>
  requires(!std::same_as<T, char> && !std::same_as<T, char16_t>) TFormatArg(T value) {
    if constexpr (std::is_signed_v<T>) {
      Signed = value;
    } else {
      Kind = UNSIGNED;
      Unsigned = value;
    }
  }
  // Enumerators such as KEY_ and BLEND_ codes, as their numbers.
  template <typename T>
  requires std::is_enum_v<T> TFormatArg(T value)
      : TFormatArg(static_cast<std::underlying_type_t<T>>(value)) {}
  TFormatArg(float value) : Kind(SINGLE), Single(value) {}
  TFormatArg(double value) : Kind(DOUBLE), Double(value) {}
  TFormatArg(char value) : Kind(CHAR16), Char(static_cast<unsigned char>(value)) {}
  TFormatArg(char16_t value) : Kind(CHAR16), Char(value) {}
  TFormatArg(std::u16string_view text) : Kind(TEXT16), Text16(text) {}
  TFormatArg(const TString& text) : Kind(TEXT16), Text16(text) {}
  TFormatArg(const char16_t* text) : Kind(TEXT16), Text16(text) {}
  TFormatArg(std::string_view bytes) : Kind(TEXT8), Text8(bytes) {}
  TFormatArg(const std::string& bytes) : Kind(TEXT8), Text8(bytes) {}
  TFormatArg(const char* bytes) : Kind(TEXT8), Text8(bytes) {}
};

// The pattern with each replacement field filled in from the arguments, as std::format does:
// "{}" takes the next argument, "{1}" the second, "{:5}", "{:>8}", "{:05}", "{:.2f}", "{:x}"
// give width, alignment, zero padding, decimals and bases, "{{" and "}}" are the braces
// themselves. Arguments: whole numbers, float and double, TString and C strings, characters.
// Floats without a precision print as the shortest text that reads back (as StringFromFloat).
// Text keeps its 16-bit characters; a C string's bytes become characters of the same value.
//
//   FormatString("Score {}  Best {}", score, best)
//   FormatString("Time {:.1f}s", seconds)
//
// A pattern that does not fit its arguments (an unpaired brace, a field past the last argument,
// a format the argument's type does not take) throws a TRuntimeException that quotes the
// pattern and says what is wrong; it never prints half a line.
TString FormatArgList(std::u16string_view pattern, std::span<const TFormatArg> args);
TString FormatArgList(std::string_view pattern, std::span<const TFormatArg> args);

template <typename... Args>
TString FormatString(std::u16string_view pattern, const Args&... args) {
  const std::array<TFormatArg, sizeof...(Args)> list{TFormatArg(args)...};
  return FormatArgList(pattern, list);
}

template <typename... Args>
TString FormatString(std::string_view pattern, const Args&... args) {
  const std::array<TFormatArg, sizeof...(Args)> list{TFormatArg(args)...};
  return FormatArgList(pattern, list);
}
