#pragma once

#include <string>
#include <vector>

// Runs a program as a child process in the given working directory and collects what it
// wrote and how it ended. Used by tests that need the real process entry and exit path.
struct ChildResult {
  int exitCode = -1;  // -1 when the child did not exit normally
  std::string out;
  std::string err;
};

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingDirectory = "");
