/*
 * Converts engine text to and from Windows' wide strings one unit at a time, consulting no code
 * page.
 */
#include "platform/windows/wide_latin1_text.h"

std::wstring Latin1ToWide(const TString& text) {
  return std::wstring(text.begin(), text.end());
}

TString WideToLatin1(const wchar_t* text) {
  TString out;
  for (const wchar_t* p = text; *p; ++p) {
    out += *p > 0xFF ? u'?' : static_cast<char16_t>(*p);
  }
  return out;
}
