#include "system/win32_system_driver.h"

#include "platform/messages.h"
#include "platform/pointer.h"
#include "system/native_system.h"

TWin32SystemDriver::TWin32SystemDriver() {
  StartSystemLayer();
}

void TWin32SystemDriver::PollMessages() {
  TWindowMessage message;
  while (PeekWindowMessage(message)) {
    // Done before dispatch, so the event made from this message carries the new modifier bits.
    if (IsModifierKeyMessage(message.Message, message.WParam)) RefreshModifiers();
    TranslateKeyMessage(message);
    DispatchWindowMessage(message);
  }
}

void TWin32SystemDriver::WaitMessages() {
  WaitWindowInput(-1);
  PollMessages();
}

void TWin32SystemDriver::MovePointer(int32_t x, int32_t y) {
  // A window just opened has asked for the focus, and the window system's report that it has it
  // may still be on its way: the point is in that window's client coordinates all the same.
  TWindowHandle active = ActiveWindow() != 0 ? ActiveWindow() : FocusAskedWindow();
  if (active != 0) ClientToScreen(active, x, y);
  SetPointerPosition(x, y);
}

void TWin32SystemDriver::SetPointerVisible(int32_t visible) {
  SetPointerVisibleWish(visible != 0);
}
