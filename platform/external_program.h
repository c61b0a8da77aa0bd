#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Other programs of the desktop (file dialogs, the URL opener), started directly with an
// argument vector: no shell ever reads the arguments (on Windows they go in a command line quoted
// so that the program's own split gives them back). Each child gets /dev/null (NUL on Windows) as
// standard input and for its errors, and none of our other file descriptors or handles.

// The full path of an executable found on PATH, or the empty text. On Windows a name without its
// extension is tried with those of PATHEXT, and only executables count: a batch file would run
// under cmd.exe, which reads the arguments as a shell does.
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
