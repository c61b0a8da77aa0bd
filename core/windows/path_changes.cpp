#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "core/file_system_backend.h"
#include "core/windows/read_only_attribute.h"
#include "core/windows/wide_text.h"

// A reparse point (a symbolic link, a junction) is never entered: user profiles hold junctions
// that lead back up their own tree, which a copy would follow without end.
const bool kCopyEntersFolderLinks = false;

bool RemoveFileOrLink(const std::string& path) {
  std::wstring wide;
  if (!WideFromUtf8(path, wide)) return true;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  const bool link = attributes & FILE_ATTRIBUTE_REPARSE_POINT;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    // A link to a folder is itself a folder entry; removing it leaves what it leads to.
    if (!link) return false;
    RemoveDirectoryW(wide.c_str());
    return true;
  }
  // Read-only files refuse deletion; a link's attribute is left alone, as on Linux.
  if (!link && (attributes & FILE_ATTRIBUTE_READONLY))
    SetReadOnlyAttribute(wide, attributes, false);
  DeleteFileW(wide.c_str());
  return true;
}

bool MakeFolder(const std::string& path) {
  std::wstring wide;
  return WideFromUtf8(path, wide) && CreateDirectoryW(wide.c_str(), nullptr);
}

bool RemoveFolder(const std::string& path) {
  std::wstring wide;
  if (!WideFromUtf8(path, wide)) return false;
  // A read-only folder refuses removal, while on Linux only its parent's permissions count.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetReadOnlyAttribute(wide, attributes, false);
  return RemoveDirectoryW(wide.c_str());
}

bool RenamePath(const std::string& from, const std::string& to) {
  std::wstring wideFrom;
  std::wstring wideTo;
  return WideFromUtf8(from, wideFrom) && WideFromUtf8(to, wideTo) &&
         MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING);
}
