#include "core/text.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <type_traits>

#include "core/float_chars.h"

namespace {

bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The text without the spaces around it, as bytes; false when a character is not ASCII (its
// low 8 bits could otherwise pass for a digit).
bool TrimmedAscii(std::u16string_view text, std::string& out) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  out.clear();
  for (const char16_t c : text) {
    if (c > 0x7f) return false;
    out.push_back(static_cast<char>(c));
  }
  return true;
}

// from_chars takes no plus sign; one is dropped here when a digit or a point follows it, so
// that "+-1" and "+ 1" stay rejected.
const char* SkipPlus(const std::string& text) {
  const char* p = text.data();
  if (text.size() < 2 || p[0] != '+') return p;
  const char next = p[1];
  if ((next >= '0' && next <= '9') || next == '.' || next == 'i' || next == 'I') return p + 1;
  return p;
}

// The number the whole of the trimmed text spells, else the fallback.
template <typename T>
T NumberFromText(std::u16string_view text, T fallback) {
  std::string bytes;
  if (!TrimmedAscii(text, bytes) || bytes.empty()) return fallback;
  const char* end = bytes.data() + bytes.size();
  T value{};
  const auto [stop, error] = [&] {
    if constexpr (std::is_same_v<T, float>)
      return FloatFromChars(SkipPlus(bytes), end, value);
    else
      return std::from_chars(SkipPlus(bytes), end, value);
  }();
  if (error != std::errc() || stop != end) return fallback;
  return value;
}

}  // namespace

TString StringFromBytes(std::string_view bytes) {
  TString out(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<unsigned char>(bytes[i]);
  return out;
}

std::string StringToBytes(std::u16string_view text) {
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(text[i] & 0xff);
  return out;
}

TString StringFromInt(int64_t value) {
  return Str(std::to_string(value));
}

int32_t StringToInt(std::u16string_view text, int32_t fallback) {
  return NumberFromText(text, fallback);
}

float StringToFloat(std::u16string_view text, float fallback) {
  return NumberFromText(text, fallback);
}

TString StringFromFloat(float value, int32_t digits) {
  // Fixed notation of the largest float with the most decimals asked for fits with room.
  constexpr int32_t kMaxDigits = 100;
  digits = std::min(digits, kMaxDigits);
  std::string buffer(64 + kMaxDigits, '\0');
  char* first = buffer.data();
  char* last = first + buffer.size();
  const std::to_chars_result written =
      digits < 0 ? FloatToChars(first, last, value) : FloatToCharsFixed(first, last, value, digits);
  return StringFromBytes(std::string_view(first, static_cast<size_t>(written.ptr - first)));
}

TString LowerAscii(std::u16string_view text) {
  TString out(text);
  for (auto& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return out;
}

TString CutForMessage(std::u16string_view text) {
  if (text.size() <= kMessageQuoteLimit) return TString(text);
  return TString(text.substr(0, kMessageQuoteLimit)) + Str("... (") +
         StringFromInt(static_cast<int64_t>(text.size())) + Str(" characters)");
}
