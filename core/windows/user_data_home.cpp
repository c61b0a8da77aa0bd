#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cerrno>
#include <cstdlib>

#include "core/file_system_backend.h"
#include "core/windows/system_error.h"
#include "core/windows/wide_text.h"

namespace {

// "C:\..." or "\\server\share\...".
bool IsAbsolute(const std::wstring& path) {
  auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  if (path.size() >= 3 && path[1] == L':' && separator(path[2])) return true;
  return path.size() >= 2 && separator(path[0]) && separator(path[1]);
}

// Works back to the first folder that exists, so that a drive root or a network share, which
// cannot be made, is never tried.
int MakeFoldersAlong(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? 0 : ENOTDIR;
  if (CreateDirectoryW(path.c_str(), nullptr)) return 0;
  if (GetLastError() != ERROR_PATH_NOT_FOUND) return ErrnoOfLastError();
  const size_t slash = path.find_last_of(L"/\\");
  if (slash == std::wstring::npos || slash == 0) return ENOENT;
  if (int error = MakeFoldersAlong(path.substr(0, slash)); error != 0) return error;
  return CreateDirectoryW(path.c_str(), nullptr) ? 0 : ErrnoOfLastError();
}

}  // namespace

// The roaming application data folder, %APPDATA%.
bool FindUserDataHome(std::string& home, std::string& missing) {
  const wchar_t* appData = _wgetenv(L"APPDATA");
  if (appData == nullptr || !IsAbsolute(appData)) {
    missing = "APPDATA is not set to a full path";
    return false;
  }
  home = Utf8FromWide(appData);
  for (char& c : home)
    if (c == '\\') c = '/';
  while (!home.empty() && home.back() == '/') home.pop_back();
  return true;
}

// New folders inherit the permissions of the profile they sit in, which keep other users out.
int MakePrivateFolders(const std::string& path) {
  std::wstring wide;
  if (!WideFromUtf8(path, wide)) return ENOENT;
  return MakeFoldersAlong(wide);
}
