#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "platform/windows/stream_handle.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/support/temp_folder.h"

namespace {

struct HandleCase {
  const char* what;
  HANDLE handle;
  bool leadsSomewhere;
};

// The handles a program may find as its standard error, real ones made here: whether the
// uncaught-error path writes there or shows a message box instead.
TEST(StreamHandle, LeadsSomewhereOnlyWhenOpen) {
  TTempFolder folder;
  const std::wstring file = (folder.Path() / "log.txt").wstring();
  HANDLE fileHandle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(fileHandle, INVALID_HANDLE_VALUE);
  HANDLE pipeRead = nullptr;
  HANDLE pipeWrite = nullptr;
  ASSERT_TRUE(CreatePipe(&pipeRead, &pipeWrite, nullptr, 0));
  HANDLE nul =
      CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  HANDLE closed = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), pipeWrite, GetCurrentProcess(), &closed, 0,
                              FALSE, DUPLICATE_SAME_ACCESS));
  ASSERT_TRUE(CloseHandle(closed));

  const HandleCase cases[] = {
      {"a file", fileHandle, true},
      {"a pipe", pipeWrite, true},
      {"the NUL device", nul, true},
      {"no handle (a GUI program started from Explorer)", nullptr, false},
      {"INVALID_HANDLE_VALUE", INVALID_HANDLE_VALUE, false},
      {"a handle closed since", closed, false},
  };
  for (const HandleCase& c : cases)
    EXPECT_EQ(StreamHandleLeadsSomewhere(c.handle), c.leadsSomewhere) << c.what;

  CloseHandle(nul);
  CloseHandle(pipeRead);
  CloseHandle(pipeWrite);
  CloseHandle(fileHandle);
}

}  // namespace
