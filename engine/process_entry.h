#pragma once

// The process entry shared by RunEngine and the test programs: connects the standard streams
// and sets the uncaught-error notice (platform/standard_streams.h), installs the signal
// handlers (platform/process_signals.h), locates the executable, sets the application globals
// (changing to the program's directory) with the command-line arguments in UTF-8, then runs
// body. An error that body does not catch takes the uncaught-error path; otherwise the exit
// handlers run and the result is 0, which in a page ends the program with exit code 0
// (platform/return_from_main.h). It runs no module initialiser; RunEngine does.
int RunProcess(int argc, char** argv, void (*body)());
