/*
 * Turns a file dialog request into the wide texts, buffer and flags that the common dialogs take.
 * The structure points into the object's own strings and buffer, so the object must outlive the
 * dialog call. The dialog writes the chosen path into that same buffer, where File reads it.
 */
#include "platform/windows/open_file_name.h"

#include <algorithm>

#include "platform/windows/wide_latin1_text.h"

std::wstring WindowsFilterList(const std::vector<TFileFilter>& filters) {
  // Empty rather than a lone 0, so that the constructor can tell and passes null for the list.
  if (filters.empty()) return std::wstring();
  std::wstring list;
  for (const TFileFilter& filter : filters) {
    list += Latin1ToWide(filter.Name);
    list += L'\0';
    for (size_t i = 0; i < filter.Patterns.size(); ++i) {
      if (i > 0) list += L';';
      list += Latin1ToWide(filter.Patterns[i]);
    }
    list += L'\0';
  }
  return list + L'\0';
}

TOpenFileName::TOpenFileName(const TFileDialogRequest& request)
    : filters_(WindowsFilterList(request.Filters)),
      title_(Latin1ToWide(request.Title)),
      folder_(Latin1ToWide(request.Folder)),
      file_(kFileChars, L'\0') {
  std::replace(folder_.begin(), folder_.end(), L'/', L'\\');
  std::wstring name = Latin1ToWide(request.FileName);
  // A name longer than 4095 characters is cut there, so the last 0 of the zero-filled buffer still
  // ends it.
  std::copy_n(name.begin(), std::min(name.size(), kFileChars - 1), file_.begin());
  bool save = request.Mode == TFileDialogMode::Save;
  int32_t filterCount = static_cast<int32_t>(request.Filters.size());
  dialog_.lStructSize = sizeof(dialog_);
  dialog_.lpstrFilter = filters_.empty() ? nullptr : filters_.c_str();
  // Counted from 1; 0 leaves the first.
  dialog_.nFilterIndex = request.Preselected >= 0 && request.Preselected < filterCount
                             ? static_cast<DWORD>(request.Preselected + 1)
                             : 0;
  dialog_.lpstrFile = file_.data();
  dialog_.nMaxFile = static_cast<DWORD>(file_.size());
  dialog_.lpstrInitialDir = folder_.empty() ? nullptr : folder_.c_str();
  dialog_.lpstrTitle = title_.c_str();
  dialog_.Flags =
      OFN_HIDEREADONLY | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  // Save: an empty default extension has the dialog add the chosen type's extension to a name
  // typed without one.
  dialog_.lpstrDefExt = save ? L"" : nullptr;
}

TString TOpenFileName::File() const {
  // Reads up to the first 0; before the dialog has run this is the suggested name.
  return WideToLatin1(file_.data());
}
