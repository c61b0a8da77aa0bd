#pragma once

// The process entry shared by the game and the test programs: installs the signal handlers,
// locates the executable, sets the application globals (changing to the program's directory),
// then runs body. An error that body does not catch takes the uncaught-error path; otherwise
// the result is 0.
int RunProcess(int argc, char** argv, void (*body)());

// Signals that end the program write "signal!:N" to standard output and "Received Signal" to
// standard error, then end with exit code 255.
void InstallSignalHandlers();
