#pragma once

#include <cstdint>

#include "core/text.h"

// Desktop requesters; each forwards to the current system driver's operation of the same name.
void ShowNotice(const TString& text, int32_t serious);
int32_t AskConfirm(const TString& text, int32_t serious);
int32_t AskProceed(const TString& text, int32_t serious);
TString AskFileName(const TString& prompt, const TString& extensions, int32_t save,
                    const TString& initialPath);
TString AskFolderName(const TString& prompt, const TString& initialPath);
void OpenUrlExternally(const TString& url);
