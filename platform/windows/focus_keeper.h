#pragma once

#include <windows.h>

// For the system's modal dialogs: the window that had the keyboard focus before gets it back
// afterwards (a dialog with no owner leaves the focus wherever it ended).
class TFocusKeeper {
 public:
  TFocusKeeper() : saved_(GetFocus()) {}
  ~TFocusKeeper() {
    if (saved_ && IsWindow(saved_)) SetFocus(saved_);
  }
  TFocusKeeper(const TFocusKeeper&) = delete;
  TFocusKeeper& operator=(const TFocusKeeper&) = delete;

 private:
  HWND saved_;
};
