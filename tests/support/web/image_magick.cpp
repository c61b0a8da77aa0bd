#include "tests/support/image_magick.h"

// No program starts beside a test under Node.js.
bool ImageMagickRunsHere() {
  return false;
}

ChildResult RunImageMagick(const std::vector<std::string>&, const std::string&) {
  return ChildResult{127, "", "ImageMagick's convert cannot start on the web", false};
}
