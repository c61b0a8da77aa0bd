#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/text.h"

// Process-wide application state, set once at start-up and read-only afterwards, except the
// title, which a game may set.

// Sets the globals below and changes the working directory to the program directory, so that
// relative paths resolve next to the executable whatever directory the program started from.
void StartApplication(int argc, const char* const* argv, const std::string& programDirectory,
                      const std::string& programPath);

const TString& StartDirectory();
const TString& ProgramDirectory();
const TString& ProgramPath();
// "Quorvex Application" until the game sets its own: the caption of the graphics window and of
// message boxes. A window takes the title that is current when it opens.
const TString& ApplicationTitle();
void SetApplicationTitle(const TString& title);
const std::vector<TString>& CommandArguments();

// Splits an executable's full path (any separator) into the directory and the path with "/"
// separators. The directory has no trailing "/" except directly after a drive colon ("C:/").
struct ProgramLocation {
  std::string directory;
  std::string path;
};
ProgramLocation LocateProgram(std::string executablePath);

// Files compiled into the program image (fonts). Names compare exactly; the newest entry is
// found first. Returns 1 when added, 0 when the name is already present.
int RegisterEmbeddedFile(const TString& name, const uint8_t* data, int32_t length);
const uint8_t* EmbeddedFileData(const TString& name);
int32_t EmbeddedFileLength(const TString& name);

// Exit handlers run last-registered first when the process exits normally, through
// EndProgram, or through an uncaught error.
using ExitHandler = void (*)();
void AddExitHandler(ExitHandler handler);
// Runs the registered exit handlers now, newest first, each once. The ways out of the program
// call it before the C runtime's own exit processing, so that the handlers still find the
// modules' process-wide state alive; the C runtime runs whatever is left as a fallback.
void RunExitHandlers();

// Ends the process with exit code 0 after the exit handlers ran.
[[noreturn]] void EndProgram();

// The uncaught-error path: the text goes to standard error, the exit handlers run, the notice
// below (if any) is given the text, and the process ends with exit code -1 (255 as the shell
// sees it).
[[noreturn]] void EndWithUncaughtError(const TString& text);

// Given an uncaught error's text after the exit handlers ran (the game's window and sound are
// gone by then), before the process ends. The engine's process entry sets one that shows the
// text where standard error leads nowhere, as for a Windows GUI program started from Explorer.
// None at first; null removes it.
using UncaughtErrorNotice = void (*)(const TString& text);
void SetUncaughtErrorNotice(UncaughtErrorNotice notice);
