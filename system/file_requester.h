#pragma once

#include <cstdint>

#include "core/text.h"
#include "platform/file_dialog.h"

// What the file and folder requesters ask the desktop's dialog for.

// The initial path is split at its last "/" ("\" counts as "/"): the folder before it (made
// absolute; empty when there is none) and the file name after it (at most 4095 characters).
// The filters and the preselected one come from the extension description.
TFileDialogRequest MakeFileRequest(const TString& prompt, const TString& extensions, int32_t save,
                                   const TString& initialPath);

// The dialog opens in the initial path made absolute.
TFileDialogRequest MakeFolderRequest(const TString& prompt, const TString& initialPath);
