#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "platform/program_path.h"

#include <windows.h>

#include "core/windows/wide_text.h"

std::string ProgramFilePath() {
  // Paths may be longer than MAX_PATH, up to the system's bound.
  std::wstring buffer(MAX_PATH, L'\0');
  while (buffer.size() <= 32768) {
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::string();
    if (n < buffer.size()) {
      buffer.resize(n);
      return Utf8FromWide(buffer.c_str());
    }
    buffer.resize(buffer.size() * 2);
  }
  return std::string();
}
