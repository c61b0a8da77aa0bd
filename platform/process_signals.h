#pragma once

// Ends the process when it is interrupted (Ctrl-C; on Windows also Ctrl-Break and closing its
// console) or hits a fatal fault: writes "signal!:N" to standard output and "Received Signal" to
// standard error, then ends with exit code 255 at once. An exception cannot be thrown out of a
// signal handler, and the exit handlers (which close windows and audio devices) are not safe to
// run from one, so none of them runs. The signals are listed in each system's
// process_signals.cpp.
void InstallSignalHandlers();
