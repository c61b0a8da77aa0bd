#include <cstdio>

#include "core/application.h"
#include "platform/file_dialog.h"
#include "platform/latin1_text.h"
#include "platform/message_box.h"
#include "platform/message_box_program.h"
#include "platform/url_opener.h"
#include "system/external_url.h"
#include "system/file_requester.h"
#include "system/win32_system_driver.h"

namespace {

// The dialogs are modal: the window that had the keyboard focus gets it back afterwards.
class TFocusKeeper {
 public:
  TFocusKeeper() : saved_(FocusWindow()) {}
  ~TFocusKeeper() { SetFocusWindow(saved_); }
  TFocusKeeper(const TFocusKeeper&) = delete;
  TFocusKeeper& operator=(const TFocusKeeper&) = delete;

 private:
  TWindowHandle saved_;
};

// No box could be shown at all: the text still reaches the user, on standard error, and the
// call answers as if the box had been closed.
int32_t AnswerOnStandardError(const TString& text, const TString& caption, uint32_t buttons) {
  bool cancels = buttons != MSGBOX_OK;
  std::string line = Latin1ToUtf8(caption) + ": " + Latin1ToUtf8(text) +
                     (cancels ? " [no message box could be shown: answered Cancel]"
                              : " [no message box could be shown]");
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  return cancels ? MSGBOX_ANSWER_CANCEL : MSGBOX_ANSWER_OK;
}

// The window system's box; when it cannot be shown, the desktop's dialog program; when that
// fails too, standard error.
int32_t ShowBox(const TString& text, int32_t serious, uint32_t buttons) {
  TFocusKeeper focus;
  uint32_t icon = serious ? MSGBOX_ICON_WARNING : MSGBOX_ICON_INFORMATION;
  uint32_t style = MSGBOX_TOPMOST | icon | buttons;
  const TString& caption = ApplicationTitle();
  int32_t answer = ShowMessageBox(ActiveWindow(), text, caption, style);
  if (answer == 0) answer = ShowMessageBoxWithProgram(text, caption, style);
  if (answer == 0) answer = AnswerOnStandardError(text, caption, buttons);
  return answer;
}

TString ShowFileDialog(const TFileDialogRequest& request) {
  TFocusKeeper focus;
  return RunFileDialog(request);
}

}  // namespace

void TWin32SystemDriver::ShowNotice(const TString& text, int32_t serious) {
  ShowBox(text, serious, MSGBOX_OK);
}

int32_t TWin32SystemDriver::AskConfirm(const TString& text, int32_t serious) {
  return ShowBox(text, serious, MSGBOX_OK_CANCEL) == MSGBOX_ANSWER_OK ? 1 : 0;
}

int32_t TWin32SystemDriver::AskProceed(const TString& text, int32_t serious) {
  switch (ShowBox(text, serious, MSGBOX_YES_NO_CANCEL)) {
    case MSGBOX_ANSWER_YES:
      return 1;
    case MSGBOX_ANSWER_NO:
      return 0;
    default:
      return -1;
  }
}

TString TWin32SystemDriver::AskFileName(const TString& prompt, const TString& extensions,
                                        int32_t save, const TString& initialPath) {
  return ShowFileDialog(MakeFileRequest(prompt, extensions, save, initialPath));
}

TString TWin32SystemDriver::AskFolderName(const TString& prompt, const TString& initialPath) {
  return ShowFileDialog(MakeFolderRequest(prompt, initialPath));
}

void TWin32SystemDriver::OpenUrlExternally(const TString& url) {
  OpenUrlWithDesktop(ExternalUrlFor(url));
}
