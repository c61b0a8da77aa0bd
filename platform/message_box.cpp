/*
 * Passes a message box to the current window system, with owner 0 when the handle is no platform
 * window.
 */
#include "platform/message_box.h"

#include "platform/window_system.h"

int32_t ShowMessageBox(TWindowHandle owner, const TString& text, const TString& caption,
                       uint32_t style) {
  return CurrentWindowSystem().ShowNativeMessageBox(IsPlatformWindow(owner) ? owner : 0, text,
                                                    caption, style);
}
