#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/object.h"
#include "core/text.h"

// Warnings: one line on standard error about something that went wrong without stopping the
// program, such as a file that did not load or a missing sound output. The loaders still answer
// null where they did; the warning says which file and why.

// Writes "warning: " and text as one line, unless warnings are turned off. Safe from any thread
// except the mixing thread (it writes to a file descriptor).
void WriteWarning(std::string_view text);
void WriteWarning(const TString& text);

// The usual line for a load that failed: warning: cannot load <what> "<name>": <reason>. A
// relative name also says where it led and from which working folder (see DescribeTriedPath):
// cannot load sound "boom.ogg" (/home/u/game/boom.ogg, relative to the working folder
// /home/u/game): no such file. Names longer than a few hundred characters are cut, and then
// shown alone, so a hostile name cannot flood the terminal.
void WarnLoadFailed(std::string_view what, const TString& name, std::string_view reason);
// The same for a URL object: a string names itself; other objects are named as in memory.
void WarnLoadFailed(std::string_view what, const TRef<TObject>& url, std::string_view reason);

// Why a URL that did not open failed, for the warning: "no such file", "it is a folder",
// "permission denied", that it holds 2 GiB or more, or "it does not open" when no file is
// behind it.
std::string WhyUrlDidNotOpen(const TRef<TObject>& url);

// Turns warnings on (the default) or off for the whole program, for a game that reports
// failures its own way.
void SetWarningsEnabled(int32_t enabled);
int32_t WarningsEnabled();
