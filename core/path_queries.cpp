#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/file_system.h"
#include "core/system_path.h"

namespace {

bool NeverExamined(const TString& path) {
  return path.find_first_of(u"<>") != TString::npos;
}

bool Examine(const TString& path, struct stat& info) {
  std::string p;
  return !NeverExamined(path) && SystemPath(path, p) && ::stat(p.c_str(), &info) == 0;
}

}  // namespace

int32_t PathKind(const TString& path) {
  struct stat info;
  if (!Examine(path, info)) return PATH_NONE;
  if (S_ISREG(info.st_mode)) return PATH_FILE;
  if (S_ISDIR(info.st_mode)) return PATH_DIR;
  return PATH_NONE;
}

int64_t PathModifiedTime(const TString& path) {
  struct stat info;
  return Examine(path, info) ? static_cast<int64_t>(info.st_mtime) : 0;
}

int64_t PathByteSize(const TString& path) {
  struct stat info;
  return Examine(path, info) ? static_cast<int64_t>(info.st_size) : -1;
}

int32_t PathPermissions(const TString& path) {
  struct stat info;
  return Examine(path, info) ? static_cast<int32_t>(info.st_mode & 0x1FF) : -1;
}

void SetPathPermissions(const TString& path, int32_t mode) {
  std::string p;
  if (SystemPath(path, p)) ::chmod(p.c_str(), static_cast<mode_t>(mode));
}

int EraseFile(const TString& path) {
  std::string p;
  if (!SystemPath(path, p)) return 0;
  struct stat info;
  if (::lstat(p.c_str(), &info) == 0) {
    // Directories are not files to erase; a symbolic link is removed itself, without touching
    // the permissions of what it points at.
    if (S_ISDIR(info.st_mode)) return 0;
    if (!S_ISLNK(info.st_mode)) ::chmod(p.c_str(), 0x1B6);
    ::unlink(p.c_str());
  }
  return PathKind(path) == PATH_NONE ? 1 : 0;
}

int MakeEmptyFile(const TString& path) {
  std::string p;
  // Such a file could be created but never found again, so it is not created at all.
  if (NeverExamined(path) || !SystemPath(path, p)) return 0;
  EraseFile(path);
  if (std::FILE* file = std::fopen(p.c_str(), "wb")) std::fclose(file);
  return PathKind(path) == PATH_FILE ? 1 : 0;
}

int MovePath(const TString& from, const TString& to) {
  std::string f;
  std::string t;
  if (!SystemPath(from, f) || !SystemPath(to, t)) return 0;
  return std::rename(f.c_str(), t.c_str()) == 0 ? 1 : 0;
}
