#include "platform/message_box_system.h"

#include <SDL_syswm.h>
#include <windows.h>

#include "platform/message_box.h"
#include "platform/windows/wide_latin1_text.h"

// The engine's styles and answers are those of MessageBoxW, and go through unchanged.
static_assert(MSGBOX_OK_CANCEL == MB_OKCANCEL && MSGBOX_YES_NO_CANCEL == MB_YESNOCANCEL &&
              MSGBOX_ICON_WARNING == MB_ICONWARNING &&
              MSGBOX_ICON_INFORMATION == MB_ICONINFORMATION && MSGBOX_TOPMOST == MB_TOPMOST);
static_assert(MSGBOX_ANSWER_OK == IDOK && MSGBOX_ANSWER_CANCEL == IDCANCEL &&
              MSGBOX_ANSWER_YES == IDYES && MSGBOX_ANSWER_NO == IDNO);

namespace {

HWND NativeWindowOf(SDL_Window* window) {
  if (!window) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return nullptr;
  return info.info.win.window;
}

}  // namespace

int32_t ShowSystemMessageBox(SDL_Window* owner, const TString& text, const TString& caption,
                             uint32_t style) {
  std::wstring wideText = Latin1ToWide(text);
  std::wstring wideCaption = Latin1ToWide(caption);
  return MessageBoxW(NativeWindowOf(owner), wideText.c_str(), wideCaption.c_str(), style);
}
