#pragma once

#include <cstdint>

#include "core/text.h"

// Desktop requesters; each forwards to the current system driver's operation of the same name.
// The message boxes (ShowNotice, AskConfirm, AskProceed) use the window system's box (on
// Windows the system's own), else the desktop's dialog program (zenity or kdialog); when neither
// can be shown, the text goes to standard error and the call answers as a closed box: Cancel (0
// or -1) when it has one. The file and folder requesters and the URL opener are the desktop's
// programs on Linux (zenity or kdialog, xdg-open) and the system's own dialogs and shell on
// Windows.
void ShowNotice(const TString& text, int32_t serious);
int32_t AskConfirm(const TString& text, int32_t serious);
int32_t AskProceed(const TString& text, int32_t serious);
TString AskFileName(const TString& prompt, const TString& extensions, int32_t save,
                    const TString& initialPath);
TString AskFolderName(const TString& prompt, const TString& initialPath);
void OpenUrlExternally(const TString& url);
