/*
 * Fills in the request structures for the file and folder dialogs without showing anything.
 * Filters and preselection come from the file filter functions, the starting folder and name from
 * the initial path.
 */
#include "system/file_requester.h"

#include "core/file_system.h"
#include "system/file_filter.h"

namespace {

// The file name buffer of the requester holds 4095 characters and its terminator.
constexpr size_t kMaxFileName = 4095;

}  // namespace

TFileDialogRequest MakeFileRequest(const TString& prompt, const TString& extensions, int32_t save,
                                   const TString& initialPath) {
  TFileDialogRequest request;
  request.Mode = save ? TFileDialogMode::Save : TFileDialogMode::Open;
  request.Title = prompt;
  request.Filters = FileFiltersFromText(FileFilterText(extensions));
  // The lookup counts groups from 1, so the first becomes 0 here and no match becomes -1.
  request.Preselected = PreselectedFilter(extensions, initialPath) - 1;
  TString path = initialPath;
  for (char16_t& c : path) {
    if (c == u'\\') c = u'/';
  }
  // "C:\data\a.png" is "C:/data/a.png" by now and splits into "C:/data" and "a.png"; a path ending
  // in a slash leaves the file name empty.
  size_t slash = path.rfind(u'/');
  if (slash == TString::npos) {
    request.FileName = path;
  } else {
    // A path directly under the root keeps the root as its folder.
    request.Folder = AbsolutePath(slash == 0 ? Str("/") : path.substr(0, slash));
    request.FileName = path.substr(slash + 1);
  }
  if (request.FileName.size() > kMaxFileName) request.FileName.resize(kMaxFileName);
  return request;
}

TFileDialogRequest MakeFolderRequest(const TString& prompt, const TString& initialPath) {
  TFileDialogRequest request;
  request.Mode = TFileDialogMode::Folder;
  request.Title = prompt;
  request.Folder = AbsolutePath(initialPath);
  return request;
}
