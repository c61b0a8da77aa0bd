#include "core/float_chars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(__cpp_lib_to_chars)

std::to_chars_result FloatToChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}

std::to_chars_result FloatToCharsFixed(char* first, char* last, float value, int digits) {
  return std::to_chars(first, last, value, std::chars_format::fixed, digits);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}

#else

namespace {

std::to_chars_result Copy(char* first, char* last, const std::string& text) {
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

// The shortest decimal digits that read back as the value (finite, not negative), and the
// exponent of the first: the value is d.ddd times ten to that.
void ShortestDigits(float value, std::string& digits, int& exponent) {
  char buffer[32];
  for (int precision = 0; precision < 9; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  const char* e = std::strchr(buffer, 'e');
  exponent = std::atoi(e + 1);
  digits.clear();
  for (const char* p = buffer; p < e; ++p)
    if (*p != '.') digits.push_back(*p);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

std::to_chars_result FloatToChars(char* first, char* last, float value) {
  std::string text = std::signbit(value) ? "-" : "";
  value = std::fabs(value);
  if (std::isinf(value)) return Copy(first, last, text + "inf");
  if (std::isnan(value)) return Copy(first, last, text + "nan");
  if (value == 0.0f) return Copy(first, last, text + "0");
  std::string digits;
  int exponent = 0;
  ShortestDigits(value, digits, exponent);
  const int count = static_cast<int>(digits.size());
  std::string scientific = digits.substr(0, 1);
  if (count > 1) scientific += "." + digits.substr(1);
  char power[8];
  std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += power;
  std::string fixed;
  if (exponent < 0) {
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (count > exponent + 1) {
    fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<size_t>(exponent + 1));
  } else {
    fixed = digits + std::string(static_cast<size_t>(exponent + 1 - count), '0');
  }
  // The shorter of the two, fixed on a tie.
  return Copy(first, last, text + (scientific.size() < fixed.size() ? scientific : fixed));
}

std::to_chars_result FloatToCharsFixed(char* first, char* last, float value, int digits) {
  if (std::isinf(value)) return Copy(first, last, std::signbit(value) ? "-inf" : "inf");
  if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan");
  const int size = std::snprintf(nullptr, 0, "%.*f", digits, static_cast<double>(value));
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", digits, static_cast<double>(value));
  text.pop_back();
  return Copy(first, last, text);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  const std::string text(first, last);
  // strtof also takes what from_chars does not.
  if (text.empty() || text[0] == '+' || text[0] == ' ' || text[0] == '\t' || text[0] == '\n' ||
      text[0] == '\r' || text.find_first_of("xX") != std::string::npos)
    return {first, std::errc::invalid_argument};
  char* stop = nullptr;
  errno = 0;
  const float read = std::strtof(text.c_str(), &stop);
  if (stop == text.c_str()) return {first, std::errc::invalid_argument};
  const char* end = first + (stop - text.c_str());
  if (errno == ERANGE && std::isinf(read)) return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc()};
}

#endif
