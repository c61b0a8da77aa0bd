/*
 * Lists a folder's entry names one by one through an opaque handle, null when opening fails, that
 * the caller closes.
 */
#include <dirent.h>

#include "core/file_system_backend.h"

void* OpenDirectoryReader(const std::string& path) {
  return ::opendir(path.c_str());
}

bool NextDirectoryName(void* reader, std::string& name) {
  dirent* entry = ::readdir(static_cast<DIR*>(reader));
  if (!entry) return false;
  name = entry->d_name;
  return true;
}

void CloseDirectoryReader(void* reader) {
  ::closedir(static_cast<DIR*>(reader));
}
