/*
 * Asks the user for a file or a folder and returns the choice, going by the request's mode; an
 * empty string means that nothing was chosen.
 */
#include <windows.h>

#include "platform/file_dialog.h"
#include "platform/window_system.h"
#include "platform/windows/folder_dialog.h"
#include "platform/windows/open_file_name.h"

namespace {

TString RunFileNameDialog(const TFileDialogRequest& request) {
  TOpenFileName dialog(request);
  // Both calls return zero on an error as well as on cancel, so the caller cannot tell the two
  // apart by the empty result.
  BOOL chosen = request.Mode == TFileDialogMode::Save ? GetSaveFileNameW(&dialog.Dialog())
                                                      : GetOpenFileNameW(&dialog.Dialog());
  return chosen ? dialog.File() : TString();
}

}  // namespace

TString RunFileDialog(const TFileDialogRequest& request) {
  // As on Linux: the headless window system stands for a machine without a desktop.
  if (IsHeadlessWindowSystem()) return TString();
  return request.Mode == TFileDialogMode::Folder ? RunFolderDialog(request.Title, request.Folder)
                                                 : RunFileNameDialog(request);
}
