#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cerrno>

#include "core/file_system_backend.h"
#include "core/windows/read_only_attribute.h"
#include "core/windows/system_error.h"
#include "core/windows/wide_text.h"

// Windows has no mode bits. A file's permissions are what its read-only attribute leaves
// everyone, 0444 or 0666, and setting them sets that attribute from the owner's write bit alone.
// Folders answer 0777 and are left as they are: Windows lets anyone who may write write into a
// folder marked read-only (Explorer marks folders it shows in their own way so).

namespace {

// A FILETIME counts 100 ns steps since 1601.
constexpr int64_t kStepsPerSecond = 10000000;
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;

int64_t SecondsSince1970(const FILETIME& time) {
  const auto steps =
      static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return steps / kStepsPerSecond - kSecondsFrom1601To1970;
}

int64_t Size(DWORD high, DWORD low) {
  return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

bool EndsInSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

// What a link leads to, as stat tells on Linux: the attributes alone describe the link.
int ExamineTarget(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
  // Backup semantics open folders too; no access asked, so files in use can be examined.
  HANDLE handle =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return ErrnoOfLastError();
  const bool known = GetFileInformationByHandle(handle, &info);
  const int error = known ? 0 : ErrnoOfLastError();
  CloseHandle(handle);
  return error;
}

}  // namespace

int ExaminePath(const std::string& path, PathFacts& facts) {
  std::wstring wide;
  if (!WideFromUtf8(path, wide)) return ENOENT;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) return ErrnoOfLastError();
  DWORD attributes = data.dwFileAttributes;
  FILETIME written = data.ftLastWriteTime;
  int64_t size = Size(data.nFileSizeHigh, data.nFileSizeLow);
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    BY_HANDLE_FILE_INFORMATION info;
    if (int error = ExamineTarget(wide, info); error != 0) return error;
    attributes = info.dwFileAttributes;
    written = info.ftLastWriteTime;
    size = Size(info.nFileSizeHigh, info.nFileSizeLow);
  }
  const bool folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
  // As on Linux, "name/" names only a folder.
  if (!folder && EndsInSeparator(path)) return ENOTDIR;
  const bool readOnly = attributes & FILE_ATTRIBUTE_READONLY;
  facts.kind = folder ? PATH_DIR : attributes & FILE_ATTRIBUTE_DEVICE ? PATH_NONE : PATH_FILE;
  facts.modified = SecondsSince1970(written);
  facts.size = size;
  facts.permissions = folder ? 0777 : readOnly ? 0444 : 0666;
  return 0;
}

bool IsLink(const std::string& path) {
  std::wstring wide;
  if (!WideFromUtf8(path, wide)) return false;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

void ChangePermissions(const std::string& path, int32_t mode) {
  std::wstring wide;
  if (!WideFromUtf8(path, wide)) return;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  SetReadOnlyAttribute(wide, attributes, (mode & 0200) == 0);
}

int ReadAccessError(const std::string& path) {
  std::wstring wide;
  if (!WideFromUtf8(path, wide)) return ENOENT;
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return ErrnoOfLastError();
  CloseHandle(handle);
  return 0;
}
