#pragma once

#include "core/text.h"

// Where a program's standard output and error lead, and what becomes of an uncaught error's
// text when they lead nowhere. On Windows the game and the examples are GUI programs, which get
// no console of their own; on Linux the streams are always the process's own, and nothing here
// changes them.

// Keeps standard output and error where they lead when the program was started with them
// redirected to a file or pipe; each that leads nowhere is opened on the console of the program
// that started this one (cmd.exe), when there is one. Called first thing at start-up.
void ConnectStandardStreams();

// Whether standard error leads somewhere: a console, a file, a pipe, a device. Always on Linux.
bool StandardErrorLeadsSomewhere();

// The notice for an uncaught error: when standard error leads nowhere (a GUI program started
// from Explorer), shows the text in a message box captioned with the application's title and
// waits for it to be closed. Nothing on Linux.
void ShowUnseenUncaughtError(const TString& text);
