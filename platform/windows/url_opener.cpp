#include "platform/url_opener.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/window_system.h"
#include "platform/windows/wide_latin1_text.h"

bool OpenUrlWithDesktop(const TString& url) {
  // As on Linux: the headless window system stands for a machine without a desktop.
  if (IsHeadlessWindowSystem()) return false;
  // The URL reaches the shell as a C string: text after a 0 character is not part of it.
  std::wstring wide = Latin1ToWide(url.substr(0, url.find(u'\0')));
  if (wide.empty()) return false;
  HINSTANCE result =
      ShellExecuteW(nullptr, nullptr, wide.c_str(), nullptr, nullptr, SW_SHOWDEFAULT);
  // Above 32 is success; anything else is an error code.
  return reinterpret_cast<INT_PTR>(result) > 32;
}
