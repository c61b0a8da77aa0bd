#define WIN32_LEAN_AND_MEAN
#include "tests/support/wine.h"

#include <windows.h>

bool UnderWine() {
  // Wine's ntdll names its version; Windows' has no such entry.
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}
