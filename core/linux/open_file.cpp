#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "core/file_system_backend.h"

std::FILE* OpenFile(const std::string& path, const char* mode) {
  std::FILE* file = std::fopen(path.c_str(), mode);
  // A folder opens for reading, and what it then answers depends on the file system (ext4 gives
  // an end past 2 GiB, Emscripten's the folder's size, and reads fail): it is no file.
  struct stat info;
  if (file && ::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    errno = EISDIR;
    return nullptr;
  }
  return file;
}

int64_t OpenFileSize(std::FILE* file) {
  struct stat info;
  // Only a regular file has a byte size worth reporting, so a folder or device gives -1, as a
  // failed fstat does.
  if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<int64_t>(info.st_size);
}

bool FileOffsetAndLength(std::FILE* file, int64_t& offset, int64_t& length) {
  const off_t start = ::ftello(file);
  if (start < 0) return false;
  ::fseeko(file, 0, SEEK_END);
  const off_t end = ::ftello(file);
  ::fseeko(file, start, SEEK_SET);
  offset = start;
  length = end;
  return true;
}
