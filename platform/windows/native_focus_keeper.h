#pragma once

#include <windows.h>

// For the system's modal dialogs: the window that had the keyboard focus before gets it back
// afterwards (a dialog with no owner leaves the focus wherever it ended).
class TNativeFocusKeeper {
 public:
  TNativeFocusKeeper() : saved_(GetFocus()) {}
  ~TNativeFocusKeeper() {
    if (saved_ && IsWindow(saved_)) SetFocus(saved_);
  }
  TNativeFocusKeeper(const TNativeFocusKeeper&) = delete;
  TNativeFocusKeeper& operator=(const TNativeFocusKeeper&) = delete;

 private:
  HWND saved_;
};
