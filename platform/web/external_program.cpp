#include "platform/external_program.h"

// A page starts no programs: none is ever found, and none runs.
std::string FindProgramOnPath(const std::string&) {
  return std::string();
}

TProgramResult RunProgram(const std::string&, const std::vector<std::string>&, size_t) {
  return TProgramResult();
}

bool StartProgram(const std::string&, const std::vector<std::string>&) {
  return false;
}
