#pragma once

#include <string>

#include "core/text.h"

// Hands a URL (a "file:" URL included) to the desktop's opener and returns without waiting for
// it. On Linux the opener is xdg-open: false when there is no opener, it could not be started,
// or the URL begins with "-" (xdg-open has no "--" separator and would take it as one of its
// options). On Windows it is the shell (ShellExecuteW): false when the shell reports an error,
// and on the headless window system, which stands for no desktop.
bool OpenUrlWithDesktop(const TString& url);

// Linux only: the opener used from now on in place of xdg-open (empty: none).
void UseUrlOpenerProgram(const std::string& path);
// Drops the program set by UseUrlOpenerProgram: the opener is chosen as at start again.
void ForgetUrlOpenerProgram();
// The program set by UseUrlOpenerProgram, else none on the headless window system (there is no
// desktop), else xdg-open from PATH; empty when there is none.
std::string CurrentUrlOpenerProgram();
