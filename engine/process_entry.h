#pragma once

// The process entry shared by RunEngine and the test programs: installs the signal handlers,
// locates the executable, sets the application globals (changing to the program's directory),
// then runs body. An error that body does not catch takes the uncaught-error path; otherwise
// the exit handlers run and the result is 0. It runs no module initialiser; RunEngine does.
int RunProcess(int argc, char** argv, void (*body)());

// Signals that end the program write "signal!:N" to standard output and "Received Signal" to
// standard error, then end with exit code 255. The list is in engine/process_entry.cpp.
void InstallSignalHandlers();
