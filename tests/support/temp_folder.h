#pragma once

#include <filesystem>
#include <string>

#include "tests/support/engine_path.h"

// A folder of its own for one test's files, in the system's temporary folder. It goes, with
// everything in it, when the object goes.
class TTempFolder {
 public:
  explicit TTempFolder(const std::string& prefix = "test");
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // A file in the folder named as the engine names files: UTF-8 with "/" between the parts.
  std::string File(const std::string& name) const;

 private:
  std::filesystem::path path_;
};
