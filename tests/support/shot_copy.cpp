#include "tests/support/shot_copy.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool KeepShot(const std::string& file, const std::string& name) {
  const char* folder = std::getenv("QUORVEX_SHOT_DIR");
  if (folder == nullptr || *folder == '\0') return true;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return false;
  return fs::copy_file(file, fs::path(folder) / (name + ".png"),
                       fs::copy_options::overwrite_existing, error) &&
         !error;
}
