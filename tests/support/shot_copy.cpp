#include "tests/support/shot_copy.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

bool KeepShot(const std::string& file, const std::string& name) {
  const char* folder = std::getenv("QUORVEX_SHOT_DIR");
  if (folder == nullptr || *folder == '\0') return true;
  // The folder's presence decides, not the error code, and streams copy the bytes: with MinGW
  // under Wine, create_directories' error code and copy_file made this answer false.
  std::error_code error;
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder, error)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ofstream out(fs::path(folder) / (name + ".png"), std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
  out.close();
  return static_cast<bool>(out);
}
