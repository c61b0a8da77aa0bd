// What the system's file requester is called with on Windows, from the same request (filters,
// preselected type, folder and name) that the desktop programs get on Linux.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/open_file_name.h"
#include "system/file_requester.h"

namespace {

struct FilterCase {
  const char* extensions;
  // Contains embedded nulls, so its length has to be given explicitly: "Files", "*.png" and their
  // nulls make 12 characters, and the null that closes the list makes 13.
  std::wstring list;
};

// Each filter becomes a label and a pattern list, both null-terminated. Extensions without a label
// are listed under "Files", and an empty description gives a null filter pointer, not an empty
// list.
TEST(WindowsFileDialog, FilterListFromTheExtensionDescription) {
  const FilterCase cases[] = {
      {"Image Files:png,jpg;Text Files:txt",
       std::wstring(L"Image Files\0*.png;*.jpg\0Text Files\0*.txt\0\0", 42)},
      {"txt,log", std::wstring(L"Files\0*.txt;*.log\0\0", 19)},
      {"png", std::wstring(L"Files\0*.png\0\0", 13)},
      {"", std::wstring()},
  };
  for (const FilterCase& c : cases) {
    TFileDialogRequest request = MakeFileRequest(Str("Open"), Str(c.extensions), 0, TString());
    EXPECT_EQ(WindowsFilterList(request.Filters), c.list) << c.extensions;
    TOpenFileName dialog(request);
    if (c.list.empty()) {
      EXPECT_EQ(dialog.Dialog().lpstrFilter, nullptr) << c.extensions;
    } else {
      ASSERT_NE(dialog.Dialog().lpstrFilter, nullptr) << c.extensions;
      // Copies by length, since stopping at the first null would compare only the first label.
      EXPECT_EQ(std::wstring(dialog.Dialog().lpstrFilter, c.list.size()), c.list) << c.extensions;
    }
  }
}

TEST(WindowsFileDialog, OpenStartsInTheFolderWithTheNameAndTheTypeOfItsExtension) {
  TFileDialogRequest request =
      MakeFileRequest(Str("Load picture"), Str("Text Files:txt;Image Files:png,jpg;All:*"), 0,
                      Str("C:/data/pic.jpg"));
  TOpenFileName dialog(request);
  OPENFILENAMEW& d = dialog.Dialog();
  EXPECT_EQ(d.lStructSize, sizeof(OPENFILENAMEW));
  EXPECT_EQ(std::wstring(d.lpstrTitle), L"Load picture");
  // The index counts from one, so 2 is "Image Files", the type that lists the path's jpg. The
  // catch-all type after it is not picked.
  EXPECT_EQ(d.nFilterIndex, 2u);
  ASSERT_NE(d.lpstrInitialDir, nullptr);
  EXPECT_EQ(std::wstring(d.lpstrInitialDir), L"C:\\data");
  EXPECT_EQ(std::wstring(d.lpstrFile), L"pic.jpg");
  EXPECT_EQ(d.nMaxFile, 4096u);
  EXPECT_EQ(d.Flags, static_cast<DWORD>(OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST));
  EXPECT_EQ(d.lpstrDefExt, nullptr);
  EXPECT_EQ(dialog.File(), Str("pic.jpg"));
}

TEST(WindowsFileDialog, SaveAsksBeforeOverwritingAndHasAnEmptyDefaultExtension) {
  // The request is a temporary that is gone after this statement, so the strings read below must
  // belong to the dialog object.
  TOpenFileName dialog(MakeFileRequest(Str("Save as"), Str("txt"), 1, Str("notes")));
  OPENFILENAMEW& d = dialog.Dialog();
  EXPECT_EQ(d.Flags, static_cast<DWORD>(OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT));
  // Null and empty are different answers here: the open request above leaves the pointer null,
  // while saving sets it to an empty string.
  ASSERT_NE(d.lpstrDefExt, nullptr);
  EXPECT_EQ(std::wstring(d.lpstrDefExt), L"");
  // No folder in the path: the dialog's own; no preselected type: the first.
  EXPECT_EQ(d.lpstrInitialDir, nullptr);
  EXPECT_EQ(d.nFilterIndex, 0u);
  EXPECT_EQ(std::wstring(d.lpstrFile), L"notes");
}

TEST(WindowsFileDialog, TheFileBufferHoldsTheLongestNameAndItsEnd) {
  TFileDialogRequest request;
  request.FileName = TString(5000, u'n');
  TOpenFileName dialog(request);
  // Of the 4096 characters one is kept for the closing null, so a name of 5000 is cut to 4095.
  // Building the string from the pointer stops at that null, which checks the cut and the
  // terminator together.
  EXPECT_EQ(std::wstring(dialog.Dialog().lpstrFile), std::wstring(4095, L'n'));
  EXPECT_EQ(dialog.Dialog().nMaxFile, 4096u);
}

}  // namespace
