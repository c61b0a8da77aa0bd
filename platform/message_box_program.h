#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/text.h"
#include "platform/file_dialog.h"

// Message boxes shown by the desktop's dialog program (the zenity or kdialog that the file
// dialogs use), for when the window system cannot show its own: an X server without the core
// fonts, for one. Styles and answers are those of message_box.h.

// The arguments (after the program name) that ask that kind of program for the box. The texts
// only ever appear as option values, so none of them can be taken as an option, and zenity is
// told not to read markup in them.
std::vector<std::string> MessageBoxProgramArguments(TFileDialogKind kind, const TString& text,
                                                    const TString& caption, uint32_t style);

// Shows the box with the current dialog program and waits for it. The pressed button (closing
// the box counts as Cancel when it has a Cancel button, else as OK), or 0 when there is no
// program, no display for it (neither DISPLAY nor WAYLAND_DISPLAY is set), or it failed.
int32_t ShowMessageBoxWithProgram(const TString& text, const TString& caption, uint32_t style);
