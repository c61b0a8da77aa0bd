#include "platform/file_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window_system.h"
#include "tests/support/stand_in_program.h"

namespace {

using Args = std::vector<std::string>;

// The common request that the cases vary. Preselected keeps its default, with which the filters
// are expected in the order given here.
TFileDialogRequest PictureRequest(TFileDialogMode mode) {
  TFileDialogRequest r;
  r.Mode = mode;
  r.Title = Str("Pick a picture");
  r.Filters = {{Str("Image Files"), {Str("*.png"), Str("*.jpg")}},
               {Str("Text Files"), {Str("*.txt")}}};
  r.Folder = Str("/data");
  r.FileName = Str("pic.png");
  return r;
}

struct ArgumentCase {
  const char* name;
  TFileDialogKind kind;
  TFileDialogRequest request;
  Args expected;
};

TEST(FileDialog, ArgumentsForEachProgramAndMode) {
  TFileDialogRequest preselected = PictureRequest(TFileDialogMode::Open);
  // Counts from zero, so 1 means the text filter, which is then expected first in the arguments.
  preselected.Preselected = 1;
  TFileDialogRequest bare;
  bare.Title = Str("Open");
  bare.FileName = Str("notes.txt");
  TFileDialogRequest folder = PictureRequest(TFileDialogMode::Folder);
  // With no file name the expected path is "/data/": the separator stays, marking it as a folder
  // to start in. The filters are still in the request but do not appear in folder mode.
  folder.FileName.clear();
  // The two programs take filters differently. Zenity gets one option per filter, with the label
  // before the patterns; kdialog gets a single argument with the patterns before the label and a
  // line break between filters.
  const ArgumentCase cases[] = {
      {"zenity open",
       TFileDialogKind::Zenity,
       PictureRequest(TFileDialogMode::Open),
       {"--file-selection", "--title=Pick a picture", "--filename=/data/pic.png",
        "--file-filter=Image Files | *.png *.jpg", "--file-filter=Text Files | *.txt"}},
      {"zenity preselected filter first",
       TFileDialogKind::Zenity,
       preselected,
       {"--file-selection", "--title=Pick a picture", "--filename=/data/pic.png",
        "--file-filter=Text Files | *.txt", "--file-filter=Image Files | *.png *.jpg"}},
      {"zenity save",
       TFileDialogKind::Zenity,
       PictureRequest(TFileDialogMode::Save),
       {"--file-selection", "--title=Pick a picture", "--save", "--confirm-overwrite",
        "--filename=/data/pic.png", "--file-filter=Image Files | *.png *.jpg",
        "--file-filter=Text Files | *.txt"}},
      {"zenity folder",
       TFileDialogKind::Zenity,
       folder,
       {"--file-selection", "--title=Pick a picture", "--directory", "--filename=/data/"}},
      {"zenity no folder, no filters",
       TFileDialogKind::Zenity,
       bare,
       {"--file-selection", "--title=Open", "--filename=notes.txt"}},
      {"kdialog open",
       TFileDialogKind::KDialog,
       PictureRequest(TFileDialogMode::Open),
       {"--title=Pick a picture", "--getopenfilename", "--", "/data/pic.png",
        "*.png *.jpg|Image Files\n*.txt|Text Files"}},
      {"kdialog save, preselected filter first",
       TFileDialogKind::KDialog,
       [] {
         TFileDialogRequest r = PictureRequest(TFileDialogMode::Save);
         r.Preselected = 1;
         return r;
       }(),
       {"--title=Pick a picture", "--getsavefilename", "--", "/data/pic.png",
        "*.txt|Text Files\n*.png *.jpg|Image Files"}},
      {"kdialog folder",
       TFileDialogKind::KDialog,
       folder,
       {"--title=Pick a picture", "--getexistingdirectory", "--", "/data/"}},
      {"kdialog no folder, no filters",
       TFileDialogKind::KDialog,
       bare,
       {"--title=Open", "--getopenfilename", "--", "notes.txt"}},
      {"none", TFileDialogKind::None, bare, {}},
  };
  for (const ArgumentCase& c : cases) {
    EXPECT_EQ(FileDialogArguments(c.kind, c.request), c.expected) << c.name;
  }
}

// Text from the caller may begin with a dash. For zenity it is joined to its option by "=", so
// "--help" arrives as the value of --title; for kdialog the path and filters follow "--", which
// ends the options.
TEST(FileDialog, CallerTextNeverBecomesAnOption) {
  TFileDialogRequest r;
  r.Title = Str("--help");
  r.FileName = Str("-rf");
  r.Filters = {{Str("--x"), {Str("-y")}}};
  EXPECT_EQ(
      FileDialogArguments(TFileDialogKind::Zenity, r),
      (Args{"--file-selection", "--title=--help", "--filename=-rf", "--file-filter=--x | -y"}));
  EXPECT_EQ(FileDialogArguments(TFileDialogKind::KDialog, r),
            (Args{"--title=--help", "--getopenfilename", "--", "-rf", "-y|--x"}));
}

TEST(FileDialog, LabelsAreUtf8AndPathsKeepTheirBytes) {
  TFileDialogRequest r;
  r.Title = Str("Ouvrir un fichier \xE9t\xE9");
  // The literal is split because a hex escape takes in as many hex digits as follow: unsplit, the
  // "e" of "es" would be read as part of \xE9. The title needs no split, as "t" is no hex digit.
  r.Folder =
      Str("/donn\xE9"
          "es");
  // The name ends at the null character, so "ignored" must not reach the program.
  r.FileName = Str("a.txt") + TString(1, u'\0') + Str("ignored");
  EXPECT_EQ(FileDialogArguments(TFileDialogKind::Zenity, r),
            (Args{"--file-selection", "--title=Ouvrir un fichier \xC3\xA9t\xC3\xA9",
                  "--filename=/donn\xE9"
                  "es/a.txt"}));
}

TEST(FileDialog, RunsTheProgramAndTakesItsAnswer) {
  TStandInProgram dialog("/chosen/picture.png\n", 0);
  UseFileDialogProgram({TFileDialogKind::Zenity, dialog.Path()});
  TFileDialogRequest r = PictureRequest(TFileDialogMode::Open);
  EXPECT_EQ(RunFileDialog(r), Str("/chosen/picture.png"));
  // The argument lists themselves are checked above; this shows that they reach the program
  // unchanged.
  EXPECT_EQ(dialog.Arguments(), FileDialogArguments(TFileDialogKind::Zenity, r));
}

struct AnswerCase {
  std::string output;
  int exitCode;
  TString expected;
};

TEST(FileDialog, CancelFailureAndOverlongAnswersGiveTheEmptyText) {
  // The longest path accepted, not counting the line end. One byte more, 4096, gives the empty
  // text instead of a cut path, which could name a different file.
  const std::string longest(4095, 'a');
  const AnswerCase cases[] = {
      {"/x/y\n", 1, TString()},           // cancelled
      {"/x/y\n", 255, TString()},         // failed
      {"", 0, TString()},                 // nothing chosen
      {longest + "\n", 0, Str(longest)},  // fills the buffer exactly
      {longest + "b\n", 0, TString()},    // one byte too many
      {longest + longest, 0, TString()},  // far too many
      {"/no/line/end", 0, Str("/no/line/end")},
  };
  for (const AnswerCase& c : cases) {
    TStandInProgram dialog(c.output, c.exitCode);
    UseFileDialogProgram({TFileDialogKind::KDialog, dialog.Path()});
    EXPECT_EQ(RunFileDialog(PictureRequest(TFileDialogMode::Save)), c.expected)
        << c.output.size() << " bytes, exit " << c.exitCode;
  }
}

TEST(FileDialog, NoProgramCountsAsCancelled) {
  UseFileDialogProgram({TFileDialogKind::None, ""});
  EXPECT_EQ(RunFileDialog(PictureRequest(TFileDialogMode::Open)), TString());
  // A program that cannot be started looks the same to the caller as a cancelled dialog.
  UseFileDialogProgram({TFileDialogKind::Zenity, "/no/such/zenity"});
  EXPECT_EQ(RunFileDialog(PictureRequest(TFileDialogMode::Open)), TString());
}

TEST(FileDialog, HeadlessWindowSystemHasNoDialogProgramUnlessOneIsSet) {
  UseHeadlessWindowSystem();
  // Drops the program an earlier test may have installed, so that the next query chooses afresh
  // under the headless window system set just before.
  ForgetFileDialogProgram();
  EXPECT_EQ(CurrentFileDialogProgram().Kind, TFileDialogKind::None);
  UseFileDialogProgram({TFileDialogKind::KDialog, "/usr/bin/kdialog"});
  EXPECT_EQ(CurrentFileDialogProgram().Kind, TFileDialogKind::KDialog);
  EXPECT_EQ(CurrentFileDialogProgram().Path, "/usr/bin/kdialog");
}

}  // namespace
