/*
 * Converts between UTF-8 and UTF-16, asking Windows for the needed length first and converting in
 * a second call.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "core/windows/wide_text.h"

#include <windows.h>

#include <climits>

bool WideFromUtf8(const std::string& text, std::wstring& wide) {
  wide.clear();
  // Windows refuses a length of zero, so empty text is answered here.
  if (text.empty()) return true;
  if (text.size() > INT_MAX) return false;
  const int size = static_cast<int>(text.size());
  int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (count <= 0) return false;
  wide.resize(static_cast<size_t>(count));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(),
                             count) == count;
}

std::string Utf8FromWide(const wchar_t* wide) {
  int count = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  // The count includes the terminating zero: "abc" gives 4, empty text 1 and failure 0.
  if (count <= 1) return std::string();
  std::string text(static_cast<size_t>(count), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), count, nullptr, nullptr);
  text.pop_back();
  return text;
}
