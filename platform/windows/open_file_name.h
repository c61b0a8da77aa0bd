#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <string>
#include <vector>

#include "platform/file_dialog.h"

// The file type list in the form GetOpenFileNameW takes: each name and its patterns joined by
// ";" as a pair of 0-ended texts, the list ended by one more 0 ("Files\0*.txt;*.log\0\0");
// empty for no filters.
std::wstring WindowsFilterList(const std::vector<TFileFilter>& filters);

// What GetOpenFileNameW or GetSaveFileNameW is called with for an open or save request: the
// texts and the file name buffer, and the OPENFILENAMEW that points into them (so it is neither
// copied nor moved).
class TOpenFileName {
 public:
  // The buffer holds 4095 characters of a path and its terminator.
  static constexpr size_t kFileChars = 4096;

  explicit TOpenFileName(const TFileDialogRequest& request);
  TOpenFileName(const TOpenFileName&) = delete;
  TOpenFileName& operator=(const TOpenFileName&) = delete;

  OPENFILENAMEW& Dialog() { return dialog_; }
  // The path in the file buffer, as engine text.
  TString File() const;

 private:
  std::wstring filters_;
  std::wstring title_;
  std::wstring folder_;
  std::vector<wchar_t> file_;
  OPENFILENAMEW dialog_{};
};
