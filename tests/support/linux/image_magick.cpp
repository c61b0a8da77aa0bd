/*
 * Tries each PATH folder in order and runs the first executable convert by its full path, because
 * RunChild does no search of its own.
 */
#include "tests/support/image_magick.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

bool ImageMagickRunsHere() {
  return true;
}

ChildResult RunImageMagick(const std::vector<std::string>& args, const std::string& folder) {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string dir; std::getline(path, dir, ':');) {
    if (access((dir + "/convert").c_str(), X_OK) == 0)
      return RunChild(dir + "/convert", args, folder);
  }
  return ChildResult{127, "", "ImageMagick's convert is not installed", false};
}
