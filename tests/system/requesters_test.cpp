#include "system/requesters.h"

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
#include "system/external_url.h"
#include "system/file_filter.h"
#include "system/file_requester.h"
#include "system/modules.h"
#include "tests/support/temp_folder.h"
#include "tests/system/requesters_fixture.h"

namespace {

// Engine text with "|" standing for the NUL character.
TString WithNuls(const char* text) {
  // The conversion reads a plain C string, which would end at a real NUL, so the NULs are put in
  // afterwards.
  TString out = Str(text);
  for (char16_t& c : out) {
    if (c == u'|') c = u'\0';
  }
  return out;
}

// Each group is its name, a NUL, its patterns joined by ";" and another NUL. Extensions without a
// group name go under "Files", and an empty description gives an empty text.
TEST(FileFilter, TextFromTheExtensionDescription) {
  EXPECT_EQ(FileFilterText(Str("txt,log")), WithNuls("Files|*.txt;*.log|"));
  EXPECT_EQ(FileFilterText(Str("Image Files:png,jpg;Text Files:txt")),
            WithNuls("Image Files|*.png;*.jpg|Text Files|*.txt|"));
  EXPECT_EQ(FileFilterText(Str("png")), WithNuls("Files|*.png|"));
  EXPECT_EQ(FileFilterText(TString()), TString());
}

// The index counts the groups from 1, and 0 preselects none.
struct PreselectCase {
  const char* extensions;
  const char* path;
  int32_t index;
};

// The extension is compared without regard to case, so "pic.JPG" finds the group with jpg. It has
// to match whole: "pn" does not find png.
TEST(FileFilter, PreselectedFilterOfTheInitialPath) {
  const PreselectCase cases[] = {
      {"Image Files:png,jpg;Text Files:txt", "c:/data/pic.png", 1},
      {"Image Files:png,jpg;Text Files:txt", "c:/data/pic.txt", 0},
      {"Image Files:png,jpg;Text Files:txt", "pic.JPG", 1},
      {"Text Files:txt;Image Files:png,jpg;All:*", "pic.png", 2},
      {"Text Files:txt;Image Files:png,jpg;All:*", "pic.jpg", 2},
      {"Image Files:png,jpg;Text Files:txt", "pic.pn", 0},
      {"Image Files:png,jpg;Text Files:txt", "picture", 0},
      // The first "." anywhere in the path is the one taken.
      {"Image Files:png,jpg;Text Files:txt", "./data/pic.png", 0},
      {"txt,log", "notes.txt", 0},
      {"", "pic.png", 0},
  };
  for (const PreselectCase& c : cases) {
    EXPECT_EQ(PreselectedFilter(Str(c.extensions), Str(c.path)), c.index)
        << c.extensions << " / " << c.path;
  }
}

// Reads back what FileFilterText writes, splitting the patterns at ";" into separate entries.
TEST(FileFilter, FiltersFromTheText) {
  std::vector<TFileFilter> filters =
      FileFiltersFromText(FileFilterText(Str("Image Files:png,jpg;Text Files:txt")));
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].Name, Str("Image Files"));
  EXPECT_EQ(filters[0].Patterns, (std::vector<TString>{Str("*.png"), Str("*.jpg")}));
  EXPECT_EQ(filters[1].Name, Str("Text Files"));
  EXPECT_EQ(filters[1].Patterns, (std::vector<TString>{Str("*.txt")}));
  EXPECT_TRUE(FileFiltersFromText(TString()).empty());
  // A group without ":" among named ones leaves a name without patterns, which is dropped.
  filters = FileFiltersFromText(FileFilterText(Str("Images:png;txt")));
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_EQ(filters[0].Name, Str("Images"));
}

// The path is made absolute with forward slashes and split at its last slash into folder and file
// name.
TEST(FileRequester, InitialPathGivesFolderNameAndFilters) {
  TFileDialogRequest r = MakeFileRequest(Str("Open"), Str("Image Files:png,jpg;Text Files:txt"), 0,
                                         Str("/data/pic.png"));
  EXPECT_EQ(r.Mode, TFileDialogMode::Open);
  EXPECT_EQ(r.Title, Str("Open"));
  EXPECT_EQ(r.Folder, Str("/data"));
  EXPECT_EQ(r.FileName, Str("pic.png"));
  // Counted from 0 here, one less than PreselectedFilter answers for the same description and
  // path. The -1 further down therefore means none.
  EXPECT_EQ(r.Preselected, 0);
  EXPECT_EQ(r.Filters.size(), 2u);

  r = MakeFileRequest(Str("Save"), TString(), 1, Str("sub\\dir\\pic.txt"));
  EXPECT_EQ(r.Mode, TFileDialogMode::Save);
  EXPECT_EQ(r.Folder, WorkingDirectory() + Str("/sub/dir"));
  EXPECT_EQ(r.FileName, Str("pic.txt"));
  EXPECT_EQ(r.Preselected, -1);
  EXPECT_TRUE(r.Filters.empty());

  // No folder part: the program's default folder, the whole path as the name.
  r = MakeFileRequest(Str("Open"), Str("txt"), 0, Str("notes.txt"));
  EXPECT_EQ(r.Folder, TString());
  EXPECT_EQ(r.FileName, Str("notes.txt"));

  // A file directly under the root keeps "/" as its folder instead of an empty text, which would
  // mean the default folder.
  r = MakeFileRequest(Str("Open"), Str("txt"), 0, Str("/notes.txt"));
  EXPECT_EQ(r.Folder, Str("/"));
  EXPECT_EQ(r.FileName, Str("notes.txt"));

  // The name is cut to 4095 characters; the folder part does not count towards that.
  r = MakeFileRequest(Str("Open"), Str("txt"), 0, Str("/tmp/") + TString(5000, u'n'));
  EXPECT_EQ(r.FileName, TString(4095, u'n'));
}

// Backslashes become slashes and ".." takes away the folder before it, so "a\b/../c" ends in /a/c.
// An empty path starts in the working directory.
TEST(FileRequester, FolderRequestStartsInTheFullPath) {
  TFileDialogRequest r = MakeFolderRequest(Str("Where?"), Str("a\\b/../c"));
  EXPECT_EQ(r.Mode, TFileDialogMode::Folder);
  EXPECT_EQ(r.Title, Str("Where?"));
  EXPECT_EQ(r.Folder, WorkingDirectory() + Str("/a/c"));
  EXPECT_EQ(MakeFolderRequest(Str("Where?"), TString()).Folder, WorkingDirectory());
}

// The part before "#" is looked up on disk, and the whole text is kept in the URL. A scheme
// already there is left as it is in any case of letters, so "File:program" is unchanged although
// program exists.
TEST(ExternalUrl, ExistingPathsBecomeFileUrlsOthersHttp) {
  TTempFolder folder;  // a folder holding a file named "program"
  ASSERT_EQ(MakeEmptyFile(Str(folder.File("program"))), 1);
  const TString previous = WorkingDirectory();
  ASSERT_EQ(SetWorkingDirectory(Str(EnginePath(folder.Path()))), 1);
  // Read back, since the expected URLs need the spelling WorkingDirectory gives, which may differ
  // from the one passed in.
  const TString here = WorkingDirectory();
  struct Case {
    const char* url;
    TString expected;
  };
  const Case cases[] = {
      {"program", Str("file:") + here + Str("/program")},
      {"program#part", Str("file:") + here + Str("/program#part")},
      {".", Str("file:") + here},
      {"somewhere/page#top", Str("http:somewhere/page#top")},
      {"www.example.invalid/a#b#c", Str("http:www.example.invalid/a#b#c")},
      {"http://example.invalid/", Str("http://example.invalid/")},
      {"HTTP://EXAMPLE.INVALID/", Str("HTTP://EXAMPLE.INVALID/")},
      {"File:program", Str("File:program")},
      {"-rf", Str("http:-rf")},
      {"--help#x", Str("http:--help#x")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExternalUrlFor(Str(c.url)), c.expected) << c.url;
  }
  // The working directory belongs to the process, so it is restored for later tests, and before
  // the temporary folder goes out of scope.
  SetWorkingDirectory(previous);
}

// The requesters over the headless window system.
using Requesters = TRequestersFixture;

// The button the headless box reports, then what each of the two requesters must make of it.
struct BoxCase {
  int32_t pressed;
  int32_t confirm;
  int32_t proceed;
};

// AskConfirm gives 1 for OK and 0 for the rest. AskProceed gives 1 for Yes, 0 for No and -1 for
// anything else, including a box that could not be shown.
TEST_F(Requesters, MessageBoxesShowTheTextUnderTheApplicationTitle) {
  const BoxCase cases[] = {
      {MSGBOX_ANSWER_OK, 1, -1},
      {MSGBOX_ANSWER_CANCEL, 0, -1},
      {MSGBOX_ANSWER_YES, 0, 1},
      {MSGBOX_ANSWER_NO, 0, 0},
      {0, 0, -1},  // the box could not be shown
  };
  for (const BoxCase& c : cases) {
    // Set once per case and used by both boxes, so each requester also meets buttons its own box
    // does not offer.
    SetHeadlessMessageBoxAnswer(c.pressed);
    EXPECT_EQ(AskConfirm(Str("Sure?"), 1), c.confirm) << c.pressed;
    EXPECT_EQ(LastHeadlessMessageBox().Style,
              MSGBOX_TOPMOST | MSGBOX_ICON_WARNING | MSGBOX_OK_CANCEL);
    EXPECT_EQ(AskProceed(Str("Go on?"), 0), c.proceed) << c.pressed;
    EXPECT_EQ(LastHeadlessMessageBox().Style,
              MSGBOX_TOPMOST | MSGBOX_ICON_INFORMATION | MSGBOX_YES_NO_CANCEL);
  }
  ShowNotice(Str("Saved."), 0);
  // A reference to the record of the latest box, here the notice. It is owned by the focused
  // window, which must still have the focus afterwards.
  const TMessageBoxRequest& box = LastHeadlessMessageBox();
  EXPECT_EQ(box.Text, Str("Saved."));
  EXPECT_EQ(box.Caption, ApplicationTitle());
  EXPECT_EQ(box.Caption, Str("Quorvex Application"));
  EXPECT_EQ(box.Owner, window_.Handle());
  EXPECT_EQ(box.Style, MSGBOX_TOPMOST | MSGBOX_ICON_INFORMATION | MSGBOX_OK);
  EXPECT_EQ(FocusWindow(), window_.Handle());
}

}  // namespace
