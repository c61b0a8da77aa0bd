/*
 * Reads and changes the process's working folder, with paths in UTF-8 on the caller's side.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cerrno>
#include <cwchar>

#include "core/file_system_backend.h"
#include "core/windows/wide_text.h"

bool CurrentDirectory(std::string& path) {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return false;
  std::wstring wide(size, L'\0');
  const DWORD used = GetCurrentDirectoryW(size, wide.data());
  // On success the final zero is not counted, so "C:\data" has size 8 and used 7; a larger result
  // means the folder changed in between.
  if (used == 0 || used >= size) return false;
  path = Utf8FromWide(wide.c_str());
  return true;
}

// The C runtime's call, so that a failure sets errno as chdir does.
bool ChangeDirectory(const std::string& path) {
  std::wstring wide;
  if (!WideFromUtf8(path, wide)) {
    errno = ENOENT;
    return false;
  }
  return _wchdir(wide.c_str()) == 0;
}
