#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/text.h"

// File and folder requesters. On Linux the desktop's own dialog program, zenity or kdialog,
// shows them; on Windows the system's own dialogs do. The dialog program's choice and arguments
// are Linux's (the message boxes fall back on the same program).

// One entry of the dialog's file type list: its name and its patterns ("*.png").
struct TFileFilter {
  TString Name;
  std::vector<TString> Patterns;
};

enum class TFileDialogMode { Open, Save, Folder };

struct TFileDialogRequest {
  TFileDialogMode Mode = TFileDialogMode::Open;
  TString Title;
  std::vector<TFileFilter> Filters;
  // The filter shown first (index into Filters), or -1 to keep the list's own order.
  int32_t Preselected = -1;
  // The folder the dialog opens in (an absolute path), empty for the program's default.
  TString Folder;
  // The file name offered, empty for none.
  TString FileName;
};

enum class TFileDialogKind { None, Zenity, KDialog };

struct TFileDialogProgram {
  TFileDialogKind Kind = TFileDialogKind::None;
  std::string Path;
};

// zenity when it is on PATH, else kdialog, else none.
TFileDialogProgram FindFileDialogProgram();
// The program the dialogs use from now on, in place of the one found on PATH.
void UseFileDialogProgram(const TFileDialogProgram& program);
// Forgets the program set by UseFileDialogProgram.
void ForgetFileDialogProgram();
// The program set by UseFileDialogProgram, else none on the headless window system (there is
// no desktop), else the one found on PATH.
TFileDialogProgram CurrentFileDialogProgram();

// The arguments (after the program name) that ask that kind of program for the request. Texts
// given by the caller only ever appear as option values or after "--", so none of them can be
// taken as an option.
std::vector<std::string> FileDialogArguments(TFileDialogKind kind,
                                             const TFileDialogRequest& request);

// Shows the dialog and waits for it. The chosen path, or the empty text when the user cancelled,
// no dialog can be shown (on Linux: no program is available; on either system: the headless
// window system, which stands for no desktop), it failed, or its answer is longer than 4095
// bytes (Linux) or characters (Windows).
TString RunFileDialog(const TFileDialogRequest& request);
