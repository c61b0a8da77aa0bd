/*
 * Asks the kernel's /proc/self/exe link for the running program's path, empty on failure.
 */
#include "platform/program_path.h"

#include <unistd.h>

std::string ProgramFilePath() {
  char buffer[1024];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::string();
  return std::string(buffer, static_cast<size_t>(n));
}
