/*
 * Fills a pattern's replacement fields from a list of type-tagged arguments. FormatArgList hands
 * the pattern to Fill, which copies plain text, finds the argument for each field and has
 * FormatArg format it through the library as wide text. The result is narrowed back to 16-bit
 * characters. Faults travel as TPatternError up to FormatArgList, which turns them into a
 * TRuntimeException quoting the pattern.
 */
#include "core/format_string.h"

#include <string>
#include <version>

#include "core/exceptions.h"

// std::format where the standard library has it; {fmt} compiled into this file otherwise (g++
// 12 has no std::format), so that neither a game's includes nor its link line see it.
#if defined(__cpp_lib_format)
#include <format>
#else
#define FMT_HEADER_ONLY
#include <fmt/format.h>
#include <fmt/xchar.h>
#endif

namespace {

#if defined(__cpp_lib_format)
using TFormatError = std::format_error;
// Uses vformat because the field is only known at run time, while std::format wants a pattern
// fixed at compile time.
template <typename T>
std::wstring FormatOne(std::wstring_view field, const T& value) {
  return std::vformat(field, std::make_wformat_args(value));
}
#else
using TFormatError = fmt::format_error;
template <typename T>
std::wstring FormatOne(std::wstring_view field, const T& value) {
  return fmt::vformat(fmt::wstring_view(field.data(), field.size()), fmt::make_wformat_args(value));
}
#endif

// Wide characters hold every 16-bit code unit on both systems (16 bits on Windows, 32 on Linux).
std::wstring Widen(std::u16string_view text) {
  // Units are copied one by one without joining surrogate pairs, so Fill can narrow them back
  // unchanged.
  return std::wstring(text.begin(), text.end());
}
std::wstring WidenBytes(std::string_view bytes) {
  std::wstring out(bytes.size(), L'\0');
  // Going through unsigned char keeps byte 0xE9 as 0xE9; a signed char would be sign-extended into
  // a different character.
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<unsigned char>(bytes[i]);
  return out;
}

std::wstring FormatArg(std::wstring_view field, const TFormatArg& arg) {
  switch (arg.Kind) {
    case TFormatArg::SIGNED:
      return FormatOne(field, arg.Signed);
    case TFormatArg::UNSIGNED:
      return FormatOne(field, arg.Unsigned);
    case TFormatArg::SINGLE:
      return FormatOne(field, arg.Single);
    case TFormatArg::DOUBLE:
      return FormatOne(field, arg.Double);
    case TFormatArg::CHAR16: {
      // The library formats wchar_t as a character in wide patterns but has no formatter for
      // char16_t.
      const auto c = static_cast<wchar_t>(arg.Char);
      return FormatOne(field, c);
    }
    case TFormatArg::TEXT16: {
      const std::wstring text = Widen(arg.Text16);
      return FormatOne(field, text);
    }
    case TFormatArg::TEXT8: {
      const std::wstring text = WidenBytes(arg.Text8);
      return FormatOne(field, text);
    }
  }
  return {};
}

class TPatternError {
 public:
  explicit TPatternError(std::string what) : What(std::move(what)) {}
  std::string What;
};

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// Fills the fields one at a time, each through the library with a one-field pattern, so that
// the argument list can be as long as the caller's while the library sees fixed types.
TString Fill(std::u16string_view pattern, std::span<const TFormatArg> args) {
  TString out;
  size_t nextArg = 0;
  // Both flags last for the whole pattern, so "{} {0}" is refused at its second field.
  bool automatic = false;
  bool manual = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char16_t c = pattern[i];
    if (c == u'}') {
      if (i + 1 < pattern.size() && pattern[i + 1] == u'}') {
        out.push_back(u'}');
        ++i;
        continue;
      }
      throw TPatternError("a '}' without its '{' (write '}}' for a brace)");
    }
    if (c != u'{') {
      out.push_back(c);
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == u'{') {
      out.push_back(u'{');
      ++i;
      continue;
    }
    // The next brace of either kind must be the closing one, so a nested width such as "{:{}}" is
    // refused at its inner brace.
    const size_t close = pattern.find_first_of(u"{}", i + 1);
    if (close == std::u16string_view::npos || pattern[close] != u'}')
      throw TPatternError("a '{' without its '}' (write '{{' for a brace)");
    const std::u16string_view field = pattern.substr(i + 1, close - i - 1);
    size_t p = 0;
    size_t index = 0;
    if (p < field.size() && IsDigit(field[p])) {
      while (p < field.size() && IsDigit(field[p])) {
        index = index * 10 + static_cast<size_t>(field[p] - u'0');
        // Clamping in each round keeps a long number from overflowing. With 2 arguments, "{12}"
        // goes from 1 to 12, is cut to 2, and fails the range check below.
        if (index > args.size()) index = args.size();  // past the end either way
        ++p;
      }
      manual = true;
    } else {
      index = nextArg++;
      automatic = true;
    }
    if (manual && automatic) throw TPatternError("numbered fields mixed with '{}' fields");
    if (p < field.size() && field[p] != u':')
      throw TPatternError("a field that is neither '{}', '{n}' nor '{:format}'");
    if (index >= args.size()) {
      throw TPatternError("a field past the last argument (" + std::to_string(args.size()) +
                          (args.size() == 1 ? " argument given)" : " arguments given)"));
    }
    // The argument number is dropped, since the library sees a single argument: "{1:>8}" becomes
    // "{:>8}", and "{1}" becomes "{}".
    std::wstring one = L"{";
    one += Widen(field.substr(p));
    one += L"}";
    std::wstring text;
    try {
      text = FormatArg(one, args[index]);
    } catch (const TFormatError& e) {
      // The number reported is the argument's position counted from 1, so a bad "{0:x}" is
      // reported as field 1 wherever it stands in the pattern.
      throw TPatternError(std::string("field ") + std::to_string(index + 1) + ": " + e.what());
    }
    for (const wchar_t w : text) out.push_back(static_cast<char16_t>(w));
    // Resumes at the closing brace, which the loop's own increment then steps over; otherwise it
    // would be read as unpaired.
    i = close;
  }
  return out;
}

}  // namespace

TString FormatArgList(std::u16string_view pattern, std::span<const TFormatArg> args) {
  try {
    return Fill(pattern, args);
  } catch (const TPatternError& e) {
    throw TRuntimeException(Str("FormatString: ") + Str(e.What) + Str(" in \"") +
                            CutForMessage(pattern) + Str("\""));
  }
}

// Widening the pattern first gives both overloads the same parsing and error messages.
TString FormatArgList(std::string_view pattern, std::span<const TFormatArg> args) {
  return FormatArgList(StringFromBytes(pattern), args);
}
