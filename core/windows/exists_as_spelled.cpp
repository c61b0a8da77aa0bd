#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "core/file_system_backend.h"
#include "core/windows/wide_text.h"

namespace {

bool IsSeparator(wchar_t c) {
  return c == L'/' || c == L'\\';
}

// Where the names to check begin: after the server and share of "//server/share/...", which a
// search does not report.
size_t FirstName(const std::wstring& path) {
  if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return 0;
  size_t at = 2;
  for (int skipped = 0; skipped < 2 && at < path.size(); ++skipped) {
    while (at < path.size() && !IsSeparator(path[at])) ++at;
    ++at;
  }
  return at;
}

// The spelling on disk of the last name in the path.
bool SpellingOnDisk(const std::wstring& path, std::wstring& name) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(path.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  name = found.cFileName;
  return true;
}

}  // namespace

// Windows finds a name whatever its letter case, so each name in the path is compared with the
// spelling that a search for it reports.
bool ExistsAsSpelled(const std::string& path) {
  PathFacts facts;
  std::wstring wide;
  if (ExaminePath(path, facts) != 0 || facts.kind == PATH_NONE || !WideFromUtf8(path, wide))
    return false;
  for (size_t start = FirstName(wide); start < wide.size();) {
    size_t end = start;
    while (end < wide.size() && !IsSeparator(wide[end])) ++end;
    const std::wstring name = wide.substr(start, end - start);
    // A drive ("C:") and the "." and ".." steps are no names on disk.
    if (!name.empty() && name != L"." && name != L".." && name.find(L':') == std::wstring::npos) {
      std::wstring onDisk;
      if (!SpellingOnDisk(wide.substr(0, end), onDisk) || onDisk != name) return false;
    }
    start = end + 1;
  }
  return true;
}
