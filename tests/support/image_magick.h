#pragma once

#include <string>
#include <vector>

#include "tests/support/child_process.h"

// ImageMagick's convert writes and reads pictures apart from the engine's own code. It is a
// Linux program here, and a Windows test under Wine cannot wait for a Linux program: the tests
// that use it run on Linux only.
bool ImageMagickRunsHere();

// Runs convert in the folder; exit code 127 with a message when it is not installed.
ChildResult RunImageMagick(const std::vector<std::string>& args, const std::string& folder);
