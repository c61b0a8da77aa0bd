/*
 * Reads and changes the process-wide working directory; a path too long for the buffer counts as
 * failure.
 */
#include <unistd.h>

#include "core/file_system_backend.h"

bool CurrentDirectory(std::string& path) {
  char buffer[1024];
  if (!::getcwd(buffer, sizeof buffer)) return false;
  path = buffer;
  return true;
}

bool ChangeDirectory(const std::string& path) {
  return ::chdir(path.c_str()) == 0;
}
