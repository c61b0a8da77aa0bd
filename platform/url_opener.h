#pragma once

#include <string>

#include "core/text.h"

// Hands a URL (a "file:" URL included) to the desktop's opener, xdg-open, and returns without
// waiting for it. False when there is no opener, it could not be started, or the URL begins with
// "-": the opener has no "--" separator and would take it as one of its options.
bool OpenUrlWithDesktop(const TString& url);

// The opener used from now on in place of xdg-open (empty: none).
void UseUrlOpenerProgram(const std::string& path);
// Drops the program set by UseUrlOpenerProgram: the opener is chosen as at start again.
void ForgetUrlOpenerProgram();
// The program set by UseUrlOpenerProgram, else none on the headless window system (there is no
// desktop), else xdg-open from PATH; empty when there is none.
std::string CurrentUrlOpenerProgram();
