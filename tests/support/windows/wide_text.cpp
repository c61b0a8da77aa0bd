/*
 * Measures the UTF-16 length with one call, then fills a string of that size with a second.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "tests/support/windows/wide_text.h"

#include <windows.h>

std::wstring WideText(const std::string& utf8) {
  // MultiByteToWideChar fails on a zero length.
  if (utf8.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}
