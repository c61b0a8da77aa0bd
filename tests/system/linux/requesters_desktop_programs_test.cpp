// The requesters through Linux's desktop programs (zenity, kdialog, xdg-open), each stood in
// for by a script that records its arguments: the stand-ins are shell scripts, so these run on
// Linux only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/file_system.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/message_box_program.h"
#include "platform/url_opener.h"
#include "platform/window_system.h"
#include "system/modules.h"
#include "system/requesters.h"
#include "tests/support/stand_in_program.h"
#include "tests/system/requesters_fixture.h"

namespace {

using Args = std::vector<std::string>;

// The requesters with stand-ins for the desktop programs.
using DesktopProgramRequesters = TRequestersFixture;

// The window system's box fails (the headless one answers 0): the dialog program shows it.
TEST_F(DesktopProgramRequesters, MessageBoxFallsBackToTheDialogProgram) {
  // The last argument 0 keeps a DISPLAY that is already set. The variable belongs to the process
  // and is not put back after the test.
  setenv("DISPLAY", ":0",
         0);  // the stand-in needs none, but a dialog program is only tried with one
  struct Case {
    TFileDialogKind kind;
    std::string output;
    int exitCode;
    int32_t confirm;
    int32_t proceed;
  };
  // With Zenity the answer to AskProceed follows the printed label: "No" gives 0 and "Yes" gives
  // 1, both with exit code 1, and nothing printed gives -1. KDialog prints nothing, so its exit
  // codes 0, 1 and 2 give 1, 0 and -1. AskConfirm is 1 just for exit code 0.
  const Case cases[] = {
      {TFileDialogKind::Zenity, "", 0, 1, -1},     {TFileDialogKind::Zenity, "No\n", 1, 0, 0},
      {TFileDialogKind::Zenity, "Yes\n", 1, 0, 1}, {TFileDialogKind::KDialog, "", 0, 1, 1},
      {TFileDialogKind::KDialog, "", 1, 0, 0},     {TFileDialogKind::KDialog, "", 2, 0, -1},
  };
  for (const Case& c : cases) {
    TStandInProgram dialog(c.output, c.exitCode);
    UseFileDialogProgram({c.kind, dialog.Path()});
    // Captured over all three requesters: once the dialog program has shown the box, nothing may
    // be written to standard error as well.
    testing::internal::CaptureStderr();
    EXPECT_EQ(AskConfirm(Str("Sure?"), 1), c.confirm) << dialog.Path();
    // The expected list is built by MessageBoxProgramArguments, so this checks which text, title
    // and style are handed over, not how each option is spelled. The 1 passed to AskConfirm shows
    // up as the warning icon, the 0 passed to ShowNotice as the information icon.
    EXPECT_EQ(dialog.Arguments(),
              MessageBoxProgramArguments(c.kind, Str("Sure?"), Str("Quorvex Application"),
                                         MSGBOX_TOPMOST | MSGBOX_ICON_WARNING | MSGBOX_OK_CANCEL));
    EXPECT_EQ(AskProceed(Str("Go on?"), 0), c.proceed) << dialog.Path();
    ShowNotice(Str("Saved."), 0);
    EXPECT_EQ(dialog.Arguments(),
              MessageBoxProgramArguments(c.kind, Str("Saved."), Str("Quorvex Application"),
                                         MSGBOX_TOPMOST | MSGBOX_ICON_INFORMATION | MSGBOX_OK));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  // The boxes must leave the keyboard focus on the window that had it.
  EXPECT_EQ(FocusWindow(), window_.Handle());
}

// Neither the window system nor a dialog program can show the box: the text goes to standard
// error and the box counts as closed.
TEST_F(DesktopProgramRequesters, MessageBoxThatCannotBeShownGoesToStandardErrorAsCancelled) {
  setenv("DISPLAY", ":0", 0);
  TStandInProgram failing("", 255);
  // Two ways to fail: no program named at all, then a program that runs but exits with 255.
  for (const std::string& program : {std::string(), failing.Path()}) {
    UseFileDialogProgram(
        {program.empty() ? TFileDialogKind::None : TFileDialogKind::Zenity, program});
    testing::internal::CaptureStderr();
    EXPECT_EQ(AskConfirm(Str("Sure?"), 1), 0);
    EXPECT_EQ(AskProceed(Str("Go on?"), 0), -1);
    // The engine's \xE9 must come out as the two UTF-8 bytes \xC3\xA9. A notice has no answer, so
    // its line ends without "answered Cancel".
    ShowNotice(Str("Saved \xE9t\xE9."), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Quorvex Application: Sure? [no message box could be shown: answered Cancel]\n"
              "Quorvex Application: Go on? [no message box could be shown: answered Cancel]\n"
              "Quorvex Application: Saved \xC3\xA9t\xC3\xA9. [no message box could be shown]\n")
        << program;
  }
  // Shows that the second round really tried the program before falling back to standard error.
  EXPECT_TRUE(failing.WasRun());
}

// The program prints the chosen path with a line end, which must be gone from the result. Each
// named group becomes a filter option of its own: "Image Files:png,jpg" turns into "Image Files |
// *.png *.jpg".
TEST_F(DesktopProgramRequesters, FileNameComesFromTheDialogProgram) {
  TStandInProgram dialog("/home/me/chosen.txt\n", 0);
  UseFileDialogProgram({TFileDialogKind::Zenity, dialog.Path()});
  EXPECT_EQ(AskFileName(Str("Open a text"), Str("Image Files:png,jpg;Text Files:txt"), 0,
                        Str("/data/pic.png")),
            Str("/home/me/chosen.txt"));
  EXPECT_EQ(dialog.Arguments(),
            (Args{"--file-selection", "--title=Open a text", "--filename=/data/pic.png",
                  "--file-filter=Image Files | *.png *.jpg", "--file-filter=Text Files | *.txt"}));

  // The 1 asks for a save dialog, which adds --save and --confirm-overwrite. Extensions without a
  // group name are shown under "Files".
  EXPECT_EQ(AskFileName(Str("Save as"), Str("txt,log"), 1, Str("notes.txt")),
            Str("/home/me/chosen.txt"));
  EXPECT_EQ(dialog.Arguments(),
            (Args{"--file-selection", "--title=Save as", "--save", "--confirm-overwrite",
                  "--filename=notes.txt", "--file-filter=Files | *.txt *.log"}));
  EXPECT_EQ(FocusWindow(), window_.Handle());
}

// The starting folder is tidied before it is passed on: "/var//tmp" becomes "/var/tmp/". It
// follows "--", which ends the options.
TEST_F(DesktopProgramRequesters, FolderNameComesFromTheDialogProgram) {
  TStandInProgram dialog("/home/me\n", 0);
  UseFileDialogProgram({TFileDialogKind::KDialog, dialog.Path()});
  EXPECT_EQ(AskFolderName(Str("Where to?"), Str("/var//tmp")), Str("/home/me"));
  EXPECT_EQ(dialog.Arguments(),
            (Args{"--title=Where to?", "--getexistingdirectory", "--", "/var/tmp/"}));
}

TEST_F(DesktopProgramRequesters, CancelledDialogsGiveTheEmptyText) {
  TStandInProgram dialog("/home/me\n", 1);
  UseFileDialogProgram({TFileDialogKind::Zenity, dialog.Path()});
  EXPECT_EQ(AskFileName(Str("Open"), Str("txt"), 0, Str("a.txt")), TString());
  EXPECT_EQ(AskFolderName(Str("Where?"), Str("/")), TString());
  EXPECT_TRUE(dialog.WasRun());
}

// Text without a scheme gets "http:" in front, so "-rf" reaches the opener as "http:-rf" and not
// as an option. The path of an existing file gets "file:" instead, with its "#anchor" kept.
TEST_F(DesktopProgramRequesters, OpenUrlExternallyHandsTheDecidedUrlToTheOpener) {
  struct Case {
    TString url;
    std::string reaches;
  };
  // Serves here just for the file it puts on disk, which makes the last case an existing path.
  TStandInProgram existing("", 0);
  const std::string file = existing.Folder() + "/program";
  const Case cases[] = {
      {Str("-rf"), "http:-rf"},
      {Str("--help"), "http:--help"},
      {Str("somewhere/page#top"), "http:somewhere/page#top"},
      {Str("HTTP://Example.invalid/x"), "HTTP://Example.invalid/x"},
      {Str(file + "#anchor"), "file:" + file + "#anchor"},
  };
  // A new opener for each case, so a run recorded for an earlier URL cannot satisfy the wait.
  for (const Case& c : cases) {
    TStandInProgram opener("", 0);
    UseUrlOpenerProgram(opener.Path());
    OpenUrlExternally(c.url);
    // The opener may still be running when OpenUrlExternally returns, so its record is read after
    // a wait of up to 5000 ms.
    ASSERT_TRUE(opener.WaitForRun(5000)) << c.reaches;
    EXPECT_EQ(opener.Arguments(), Args{c.reaches});
  }
}

}  // namespace
