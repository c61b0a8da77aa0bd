/*
 * Answers questions about one path through stat, lstat and access, and changes its permission
 * bits.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/file_system_backend.h"

int ExaminePath(const std::string& path, PathFacts& facts) {
  struct stat info;
  // stat follows links, so a link to a file reports that file's kind, size and time; facts stays
  // untouched on failure.
  if (::stat(path.c_str(), &info) != 0) return errno;
  facts.kind = S_ISREG(info.st_mode) ? PATH_FILE : S_ISDIR(info.st_mode) ? PATH_DIR : PATH_NONE;
  facts.modified = static_cast<int64_t>(info.st_mtime);
  facts.size = static_cast<int64_t>(info.st_size);
  // The mask keeps the nine rwx bits: a mode of 0100644 gives 0644.
  facts.permissions = static_cast<int32_t>(info.st_mode & 0x1FF);
  return 0;
}

bool IsLink(const std::string& path) {
  struct stat info;
  // lstat looks at the link itself, which stat would follow.
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

void ChangePermissions(const std::string& path, int32_t mode) {
  ::chmod(path.c_str(), static_cast<mode_t>(mode));
}

int ReadAccessError(const std::string& path) {
  return ::access(path.c_str(), R_OK) == 0 ? 0 : errno;
}

bool ExistsAsSpelled(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return false;
  return S_ISREG(info.st_mode) || S_ISDIR(info.st_mode);
}
