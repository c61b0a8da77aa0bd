#pragma once

#include "core/text.h"

// The shell's folder requester (SHBrowseForFolderW) with the prompt above the folder tree and
// the initial folder ("/" taken as "\", made full) selected. The chosen folder's path, or the
// empty text when the user cancelled or the folder has no path in the file system.
TString RunFolderDialog(const TString& prompt, const TString& initialFolder);
