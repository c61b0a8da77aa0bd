#include "platform/message_box_program.h"

#include <cstdlib>

#include "platform/external_program.h"
#include "platform/latin1_text.h"
#include "platform/message_box.h"

namespace {

// The answers are exit codes and, for zenity's three-button box, the pressed button's label.
constexpr size_t kMaxAnswerBytes = 64;

enum class TButtons { Ok, OkCancel, YesNoCancel };

TButtons ButtonsOf(uint32_t style) {
  switch (style & 0xF) {
    case MSGBOX_OK_CANCEL:
      return TButtons::OkCancel;
    case MSGBOX_YES_NO_CANCEL:
      return TButtons::YesNoCancel;
    default:
      return TButtons::Ok;
  }
}

bool IsWarning(uint32_t style) {
  return (style & 0xF0) == MSGBOX_ICON_WARNING;
}

// An argument is a C string: text after a 0 character never reaches the program.
std::string Label(const TString& text) {
  std::string out = Latin1ToUtf8(text);
  size_t nul = out.find('\0');
  if (nul != std::string::npos) out.resize(nul);
  return out;
}

std::vector<std::string> ZenityArguments(const TString& text, const TString& caption,
                                         uint32_t style) {
  TButtons buttons = ButtonsOf(style);
  std::vector<std::string> args;
  if (buttons == TButtons::Ok) {
    args.push_back(IsWarning(style) ? "--warning" : "--info");
  } else {
    args.push_back("--question");
  }
  args.push_back("--title=" + Label(caption));
  args.push_back("--text=" + Label(text));
  args.push_back("--no-markup");
  if (buttons != TButtons::Ok && (style & 0xF0) != 0) {
    args.push_back(IsWarning(style) ? "--icon-name=dialog-warning"
                                    : "--icon-name=dialog-information");
  }
  if (buttons == TButtons::OkCancel) {
    args.push_back("--ok-label=OK");
    args.push_back("--cancel-label=Cancel");
  } else if (buttons == TButtons::YesNoCancel) {
    // Its own buttons only, so that No and closing the box can be told apart by the label
    // written out.
    args.push_back("--switch");
    args.push_back("--extra-button=Yes");
    args.push_back("--extra-button=No");
    args.push_back("--extra-button=Cancel");
  }
  return args;
}

std::vector<std::string> KDialogArguments(const TString& text, const TString& caption,
                                          uint32_t style) {
  std::vector<std::string> args{"--title=" + Label(caption)};
  bool warning = IsWarning(style);
  switch (ButtonsOf(style)) {
    case TButtons::Ok:
      args.push_back((warning ? "--sorry=" : "--msgbox=") + Label(text));
      break;
    case TButtons::OkCancel:
      args.push_back((warning ? "--warningyesno=" : "--yesno=") + Label(text));
      args.push_back("--yes-label=OK");
      args.push_back("--no-label=Cancel");
      break;
    case TButtons::YesNoCancel:
      args.push_back((warning ? "--warningyesnocancel=" : "--yesnocancel=") + Label(text));
      break;
  }
  return args;
}

// zenity ends with 0 for OK, 1 for Cancel, for closing the box and for its extra buttons;
// anything else (-1 when it did not run at all) is a failure.
int32_t ZenityAnswer(TButtons buttons, const TProgramResult& result) {
  if (result.ExitCode != 0 && result.ExitCode != 1) return 0;
  switch (buttons) {
    case TButtons::Ok:
      return MSGBOX_ANSWER_OK;
    case TButtons::OkCancel:
      return result.ExitCode == 0 ? MSGBOX_ANSWER_OK : MSGBOX_ANSWER_CANCEL;
    case TButtons::YesNoCancel:
      if (result.Output == "Yes\n") return MSGBOX_ANSWER_YES;
      if (result.Output == "No\n") return MSGBOX_ANSWER_NO;
      return MSGBOX_ANSWER_CANCEL;
  }
  return 0;
}

// kdialog ends with 0 for the first button (OK, Yes), 1 for the second, 2 for Cancel.
int32_t KDialogAnswer(TButtons buttons, const TProgramResult& result) {
  if (result.ExitCode < 0 || result.ExitCode > 2) return 0;
  switch (buttons) {
    case TButtons::Ok:
      return MSGBOX_ANSWER_OK;
    case TButtons::OkCancel:
      return result.ExitCode == 0 ? MSGBOX_ANSWER_OK : MSGBOX_ANSWER_CANCEL;
    case TButtons::YesNoCancel:
      return result.ExitCode == 0   ? MSGBOX_ANSWER_YES
             : result.ExitCode == 1 ? MSGBOX_ANSWER_NO
                                    : MSGBOX_ANSWER_CANCEL;
  }
  return 0;
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

std::vector<std::string> MessageBoxProgramArguments(TFileDialogKind kind, const TString& text,
                                                    const TString& caption, uint32_t style) {
  switch (kind) {
    case TFileDialogKind::Zenity:
      return ZenityArguments(text, caption, style);
    case TFileDialogKind::KDialog:
      return KDialogArguments(text, caption, style);
    case TFileDialogKind::None:
      break;
  }
  return {};
}

int32_t ShowMessageBoxWithProgram(const TString& text, const TString& caption, uint32_t style) {
  TFileDialogProgram program = CurrentFileDialogProgram();
  if (program.Kind == TFileDialogKind::None || program.Path.empty() || !HasDisplay()) return 0;
  TProgramResult result =
      RunProgram(program.Path, MessageBoxProgramArguments(program.Kind, text, caption, style),
                 kMaxAnswerBytes);
  if (result.OutputCut) return 0;
  TButtons buttons = ButtonsOf(style);
  return program.Kind == TFileDialogKind::Zenity ? ZenityAnswer(buttons, result)
                                                 : KDialogAnswer(buttons, result);
}
