#pragma once

#include "system/system_driver.h"

// The system driver over the platform's window system, on Linux and Windows alike. It keeps the
// name the engine's design gives it, TWin32SystemDriver, so that the design's documents and this
// code name it the same; the name tells nothing of the system it runs on. Constructing it starts
// the native system layer.
class TWin32SystemDriver : public TSystemDriver {
 public:
  TWin32SystemDriver();

  void PollMessages() override;
  void WaitMessages() override;
  void MovePointer(int32_t x, int32_t y) override;
  void SetPointerVisible(int32_t visible) override;
  // The requesters: message boxes of the window system, file and folder dialogs and the URL
  // opener of the desktop (driver_requesters.cpp).
  void ShowNotice(const TString& text, int32_t serious) override;
  int32_t AskConfirm(const TString& text, int32_t serious) override;
  int32_t AskProceed(const TString& text, int32_t serious) override;
  TString AskFileName(const TString& prompt, const TString& extensions, int32_t save,
                      const TString& initialPath) override;
  TString AskFolderName(const TString& prompt, const TString& initialPath) override;
  void OpenUrlExternally(const TString& url) override;
};
