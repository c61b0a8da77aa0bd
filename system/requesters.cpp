/*
 * Forwards each request to the driver that is current at the moment of the call, so a replaced
 * driver takes effect at once. Nothing here tests for a missing driver, so the system module has
 * to be initialised before the first request.
 */
#include "system/requesters.h"

#include "system/system_driver.h"

void ShowNotice(const TString& text, int32_t serious) {
  CurrentSystemDriver()->ShowNotice(text, serious);
}

int32_t AskConfirm(const TString& text, int32_t serious) {
  return CurrentSystemDriver()->AskConfirm(text, serious);
}

int32_t AskProceed(const TString& text, int32_t serious) {
  return CurrentSystemDriver()->AskProceed(text, serious);
}

TString AskFileName(const TString& prompt, const TString& extensions, int32_t save,
                    const TString& initialPath) {
  return CurrentSystemDriver()->AskFileName(prompt, extensions, save, initialPath);
}

TString AskFolderName(const TString& prompt, const TString& initialPath) {
  return CurrentSystemDriver()->AskFolderName(prompt, initialPath);
}

void OpenUrlExternally(const TString& url) {
  CurrentSystemDriver()->OpenUrlExternally(url);
}
