#include "platform/program_path.h"

// A page has no program file. Its first argument, "./this.program", then stands for it: the
// program's folder is the working folder the page starts in, the root of its file system, where
// the files packed with the page lie.
std::string ProgramFilePath() {
  return std::string();
}
