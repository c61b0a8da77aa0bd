#include "platform/file_dialog.h"

// A page cannot name a file of the player's system to a program, so the requester answers as
// cancelled.
TString RunFileDialog(const TFileDialogRequest&) {
  return TString();
}
