/*
 * Reports ImageMagick as unavailable and answers any run with 127 and a message.
 */
#include "tests/support/image_magick.h"

bool ImageMagickRunsHere() {
  return false;
}

ChildResult RunImageMagick(const std::vector<std::string>&, const std::string&) {
  return ChildResult{127, "", "ImageMagick's convert runs on Linux only", false};
}
