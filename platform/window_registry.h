#pragma once

#include <cstdint>

#include "platform/window.h"

// The book-keeping the platform files share about the windows that exist.
struct TWindowRecord {
  TString Title;
  uint32_t Flags = 0;
  TWindowProcedure Procedure = nullptr;
  bool Visible = false;
};

// The record of a live window, or null for a stale handle.
TWindowRecord* FindWindowRecord(TWindowHandle window);

// Drops what the queue, the pointer and the keyboard remember of a window being destroyed.
void ForgetQueuedMessages(TWindowHandle window);
void ForgetPointerWindow(TWindowHandle window);
void ForgetFocusWindow(TWindowHandle window);

// Key state and focus follow the messages as PeekWindowMessage hands them out.
void NoteKeyMessage(uint32_t message, uint32_t wParam, int32_t lParam);
