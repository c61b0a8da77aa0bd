#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/file_system_backend.h"

namespace {

// Permission bits of new directories (before the umask).
constexpr mode_t kDirectoryMode = 0777;

}  // namespace

// A link to a folder is copied as the folder it leads to.
const bool kCopyEntersFolderLinks = true;

bool RemoveFileOrLink(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) == 0) {
    // A symbolic link is removed itself, without touching the permissions of what it points at.
    if (S_ISDIR(info.st_mode)) return false;
    if (!S_ISLNK(info.st_mode)) ::chmod(path.c_str(), 0x1B6);
    ::unlink(path.c_str());
  }
  return true;
}

bool MakeFolder(const std::string& path) {
  return ::mkdir(path.c_str(), kDirectoryMode) == 0;
}

bool RemoveFolder(const std::string& path) {
  return ::rmdir(path.c_str()) == 0;
}

bool RenamePath(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}
