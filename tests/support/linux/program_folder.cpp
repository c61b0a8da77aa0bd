/*
 * Resolves the link to the running binary, whatever the working directory is.
 */
#include "tests/support/program_folder.h"

std::filesystem::path ThisProgramFolder() {
  return std::filesystem::canonical("/proc/self/exe").parent_path();
}
