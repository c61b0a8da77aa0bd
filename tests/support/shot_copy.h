#pragma once

#include <string>

// The tests that take screenshots keep a copy of each in the folder named by the environment
// variable QUORVEX_SHOT_DIR, when it is set: tools/make-doc-images.sh makes the pictures in the
// docs from these, so that they show what the tests saw and checked.
// Copies the file to <folder>/<name>.png. Answers true when the variable is not set or the copy
// was made, false when it could not be made.
bool KeepShot(const std::string& file, const std::string& name);
