#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Other programs of the desktop (file dialogs, the URL opener), started directly with an
// argument vector: no shell ever reads the arguments. Each child gets /dev/null as standard
// input and for its errors, and none of our other file descriptors.

// The full path of an executable found on PATH, or the empty text.
std::string FindProgramOnPath(const std::string& name);

struct TProgramResult {
  int ExitCode = -1;       // -1 when the program could not be started or did not exit normally
  std::string Output;      // its standard output, at most the limit given
  bool OutputCut = false;  // it wrote more than the limit
};

// Runs the program (path, then args as argv[1...]) and waits for it to end.
TProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                          size_t outputLimit);

// Starts the program and returns without waiting; false when it could not be started.
// Children started earlier that have ended meanwhile are reaped here.
bool StartProgram(const std::string& path, const std::vector<std::string>& args);
