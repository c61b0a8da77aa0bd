#pragma once

#include <cstdint>

#include "core/text.h"
#include "platform/window.h"

// Style bits of a message box: one button set, optionally an icon, optionally on top.
enum : uint32_t {
  MSGBOX_OK = 0x0,
  MSGBOX_OK_CANCEL = 0x1,
  MSGBOX_YES_NO_CANCEL = 0x3,
  MSGBOX_ICON_WARNING = 0x30,
  MSGBOX_ICON_INFORMATION = 0x40,
  MSGBOX_TOPMOST = 0x40000,
};

// The pressed button; 0 when the box could not be shown.
enum : int32_t {
  MSGBOX_ANSWER_OK = 1,
  MSGBOX_ANSWER_CANCEL = 2,
  MSGBOX_ANSWER_YES = 6,
  MSGBOX_ANSWER_NO = 7
};

// A modal message box owned by the window (0: none). Closing the box counts as Cancel when it
// has a Cancel button, else as OK. Texts are taken as Latin-1.
int32_t ShowMessageBox(TWindowHandle owner, const TString& text, const TString& caption,
                       uint32_t style);
