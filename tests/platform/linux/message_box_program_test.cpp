#include "platform/message_box_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "tests/support/stand_in_program.h"

namespace {

using Args = std::vector<std::string>;

// Sets an environment variable (or removes it, for nullopt) for the life of the object.
class TEnvironmentValue {
 public:
  TEnvironmentValue(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~TEnvironmentValue() { Set(old_); }
  TEnvironmentValue(const TEnvironmentValue&) = delete;
  TEnvironmentValue& operator=(const TEnvironmentValue&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};

constexpr uint32_t kWarning = MSGBOX_TOPMOST | MSGBOX_ICON_WARNING;
constexpr uint32_t kInformation = MSGBOX_TOPMOST | MSGBOX_ICON_INFORMATION;

struct ArgumentCase {
  TFileDialogKind kind;
  uint32_t style;
  Args expected;
};

TEST(ProgramMessageBox, ArgumentsForEachProgramAndButtonSet) {
  const ArgumentCase cases[] = {
      {TFileDialogKind::Zenity,
       kInformation | MSGBOX_OK,
       {"--info", "--title=Game", "--text=Saved.", "--no-markup"}},
      {TFileDialogKind::Zenity,
       kWarning | MSGBOX_OK,
       {"--warning", "--title=Game", "--text=Saved.", "--no-markup"}},
      {TFileDialogKind::Zenity,
       kWarning | MSGBOX_OK_CANCEL,
       {"--question", "--title=Game", "--text=Saved.", "--no-markup", "--icon-name=dialog-warning",
        "--ok-label=OK", "--cancel-label=Cancel"}},
      {TFileDialogKind::Zenity,
       kInformation | MSGBOX_YES_NO_CANCEL,
       {"--question", "--title=Game", "--text=Saved.", "--no-markup",
        "--icon-name=dialog-information", "--switch", "--extra-button=Yes", "--extra-button=No",
        "--extra-button=Cancel"}},
      {TFileDialogKind::KDialog, kInformation | MSGBOX_OK, {"--title=Game", "--msgbox=Saved."}},
      {TFileDialogKind::KDialog, kWarning | MSGBOX_OK, {"--title=Game", "--sorry=Saved."}},
      {TFileDialogKind::KDialog,
       kInformation | MSGBOX_OK_CANCEL,
       {"--title=Game", "--yesno=Saved.", "--yes-label=OK", "--no-label=Cancel"}},
      {TFileDialogKind::KDialog,
       kWarning | MSGBOX_OK_CANCEL,
       {"--title=Game", "--warningyesno=Saved.", "--yes-label=OK", "--no-label=Cancel"}},
      {TFileDialogKind::KDialog,
       kInformation | MSGBOX_YES_NO_CANCEL,
       {"--title=Game", "--yesnocancel=Saved."}},
      {TFileDialogKind::KDialog,
       kWarning | MSGBOX_YES_NO_CANCEL,
       {"--title=Game", "--warningyesnocancel=Saved."}},
      {TFileDialogKind::None, kInformation | MSGBOX_OK, {}},
  };
  for (const ArgumentCase& c : cases) {
    EXPECT_EQ(MessageBoxProgramArguments(c.kind, Str("Saved."), Str("Game"), c.style), c.expected)
        << static_cast<int>(c.kind) << " style " << std::hex << c.style;
  }
}

TEST(ProgramMessageBox, TextsAreUtf8OptionValuesCutAtNul) {
  TString text = Str("--help <b>\xE9t\xE9</b>") + TString(1, u'\0') + Str("hidden");
  EXPECT_EQ(
      MessageBoxProgramArguments(TFileDialogKind::Zenity, text, Str("-x"), MSGBOX_OK),
      (Args{"--info", "--title=-x", "--text=--help <b>\xC3\xA9t\xC3\xA9</b>", "--no-markup"}));
  EXPECT_EQ(MessageBoxProgramArguments(TFileDialogKind::KDialog, text, Str("-x"), MSGBOX_OK),
            (Args{"--title=-x", "--msgbox=--help <b>\xC3\xA9t\xC3\xA9</b>"}));
}

struct AnswerCase {
  TFileDialogKind kind;
  uint32_t buttons;
  std::string output;
  int exitCode;
  int32_t expected;
};

TEST(ProgramMessageBox, AnswerFromExitCodeAndOutput) {
  TEnvironmentValue display("DISPLAY", ":0");
  const AnswerCase cases[] = {
      {TFileDialogKind::Zenity, MSGBOX_OK, "", 0, MSGBOX_ANSWER_OK},
      {TFileDialogKind::Zenity, MSGBOX_OK, "", 1, MSGBOX_ANSWER_OK},  // closed
      {TFileDialogKind::Zenity, MSGBOX_OK, "", 255, 0},               // failed
      {TFileDialogKind::Zenity, MSGBOX_OK_CANCEL, "", 0, MSGBOX_ANSWER_OK},
      {TFileDialogKind::Zenity, MSGBOX_OK_CANCEL, "", 1, MSGBOX_ANSWER_CANCEL},
      {TFileDialogKind::Zenity, MSGBOX_OK_CANCEL, "", 5, 0},
      {TFileDialogKind::Zenity, MSGBOX_YES_NO_CANCEL, "Yes\n", 1, MSGBOX_ANSWER_YES},
      {TFileDialogKind::Zenity, MSGBOX_YES_NO_CANCEL, "No\n", 1, MSGBOX_ANSWER_NO},
      {TFileDialogKind::Zenity, MSGBOX_YES_NO_CANCEL, "Cancel\n", 1, MSGBOX_ANSWER_CANCEL},
      {TFileDialogKind::Zenity, MSGBOX_YES_NO_CANCEL, "", 1, MSGBOX_ANSWER_CANCEL},  // closed
      {TFileDialogKind::Zenity, MSGBOX_YES_NO_CANCEL, "Yes\n", 255, 0},
      {TFileDialogKind::Zenity, MSGBOX_YES_NO_CANCEL, std::string(100, 'Y'), 1, 0},
      {TFileDialogKind::KDialog, MSGBOX_OK, "", 0, MSGBOX_ANSWER_OK},
      {TFileDialogKind::KDialog, MSGBOX_OK, "", 255, 0},
      {TFileDialogKind::KDialog, MSGBOX_OK_CANCEL, "", 0, MSGBOX_ANSWER_OK},
      {TFileDialogKind::KDialog, MSGBOX_OK_CANCEL, "", 1, MSGBOX_ANSWER_CANCEL},
      {TFileDialogKind::KDialog, MSGBOX_YES_NO_CANCEL, "", 0, MSGBOX_ANSWER_YES},
      {TFileDialogKind::KDialog, MSGBOX_YES_NO_CANCEL, "", 1, MSGBOX_ANSWER_NO},
      {TFileDialogKind::KDialog, MSGBOX_YES_NO_CANCEL, "", 2, MSGBOX_ANSWER_CANCEL},
      {TFileDialogKind::KDialog, MSGBOX_YES_NO_CANCEL, "", 3, 0},
  };
  for (const AnswerCase& c : cases) {
    TStandInProgram program(c.output, c.exitCode);
    UseFileDialogProgram({c.kind, program.Path()});
    uint32_t style = kWarning | c.buttons;
    EXPECT_EQ(ShowMessageBoxWithProgram(Str("Sure?"), Str("Game"), style), c.expected)
        << static_cast<int>(c.kind) << " buttons " << c.buttons << " exit " << c.exitCode << " "
        << c.output;
    EXPECT_EQ(program.Arguments(),
              MessageBoxProgramArguments(c.kind, Str("Sure?"), Str("Game"), style));
  }
}

TEST(ProgramMessageBox, NoProgramOrNoDisplayShowsNothing) {
  TEnvironmentValue display("DISPLAY", ":0");
  UseFileDialogProgram({TFileDialogKind::None, ""});
  EXPECT_EQ(ShowMessageBoxWithProgram(Str("Sure?"), Str("Game"), MSGBOX_OK), 0);
  UseFileDialogProgram({TFileDialogKind::Zenity, "/no/such/zenity"});
  EXPECT_EQ(ShowMessageBoxWithProgram(Str("Sure?"), Str("Game"), MSGBOX_OK), 0);

  TStandInProgram program("", 0);
  UseFileDialogProgram({TFileDialogKind::Zenity, program.Path()});
  {
    TEnvironmentValue noX("DISPLAY", std::nullopt);
    TEnvironmentValue noWayland("WAYLAND_DISPLAY", std::nullopt);
    EXPECT_EQ(ShowMessageBoxWithProgram(Str("Sure?"), Str("Game"), MSGBOX_OK), 0);
    EXPECT_FALSE(program.WasRun());
  }
  TEnvironmentValue noX("DISPLAY", "");
  TEnvironmentValue wayland("WAYLAND_DISPLAY", "wayland-0");
  EXPECT_EQ(ShowMessageBoxWithProgram(Str("Sure?"), Str("Game"), MSGBOX_OK), MSGBOX_ANSWER_OK);
  EXPECT_TRUE(program.WasRun());
}

}  // namespace
