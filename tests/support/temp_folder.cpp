#include "tests/support/temp_folder.h"

#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

TTempFolder::TTempFolder(const std::string& prefix) {
  // Random names, not the process id: tests of one binary may run side by side, each in a
  // process of its own, and a folder left by a killed run must not be taken over.
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate =
        fs::temp_directory_path() / (prefix + "_" + std::to_string(random()));
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder for " + prefix);
}

TTempFolder::~TTempFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string TTempFolder::File(const std::string& name) const {
  return EnginePath(path_) + "/" + name;
}
