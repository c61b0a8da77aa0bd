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
  TWindowHandle active = ActiveWindow();
  if (active != 0) ClientToScreen(active, x, y);
  SetPointerPosition(x, y);
}

void TWin32SystemDriver::SetPointerVisible(int32_t visible) {
  SetPointerVisibleWish(visible != 0);
}

void TWin32SystemDriver::ShowNotice(const TString&, int32_t) {}

int32_t TWin32SystemDriver::AskConfirm(const TString&, int32_t) {
  return 0;
}

int32_t TWin32SystemDriver::AskProceed(const TString&, int32_t) {
  return -1;
}

TString TWin32SystemDriver::AskFileName(const TString&, const TString&, int32_t, const TString&) {
  return TString();
}

TString TWin32SystemDriver::AskFolderName(const TString&, const TString&) {
  return TString();
}

void TWin32SystemDriver::OpenUrlExternally(const TString&) {}
