#pragma once

#include <cstdint>

#include "core/object.h"

// The system driver pumps window messages, places and shows the pointer, and offers the
// requesters. The system module makes one and keeps it current for the life of the process.
class TSystemDriver : public TObject {
 public:
  // Processes every pending window message, then returns.
  virtual void PollMessages() = 0;
  // Blocks until input of any kind arrives, then processes every pending message.
  virtual void WaitMessages() = 0;
  // Moves the pointer to a point in the active window's client coordinates.
  virtual void MovePointer(int32_t x, int32_t y) = 0;
  virtual void SetPointerVisible(int32_t visible) = 0;
  virtual void ShowNotice(const TString& text, int32_t serious) = 0;
  // 1 for OK, 0 otherwise.
  virtual int32_t AskConfirm(const TString& text, int32_t serious) = 0;
  // 1 for Yes, 0 for No, -1 for Cancel.
  virtual int32_t AskProceed(const TString& text, int32_t serious) = 0;
  // The chosen path, or the empty text when cancelled.
  virtual TString AskFileName(const TString& prompt, const TString& extensions, int32_t save,
                              const TString& initialPath) = 0;
  virtual TString AskFolderName(const TString& prompt, const TString& initialPath) = 0;
  virtual void OpenUrlExternally(const TString& url) = 0;
};

// The current system driver; null until the system module has run.
TRef<TSystemDriver> CurrentSystemDriver();
void SetSystemDriver(TRef<TSystemDriver> driver);

// Let the current driver process pending messages (PollPlatform) or wait for input first
// (WaitPlatform). A call made while one of them runs (from a hook or a window procedure)
// returns at once.
void PollPlatform();
void WaitPlatform();

void MovePointer(int32_t x, int32_t y);
void ShowPointer();
void HidePointer();
