#include "platform/windows/folder_dialog.h"

#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "platform/windows/wide_latin1_text.h"

namespace {

// The folder requester is a shell object: COM is initialised for the call on this thread, and
// the initialisation undone after when it succeeded (S_FALSE, COM was already initialised,
// counts too: every successful call is undone by one CoUninitialize, which leaves COM as it was).
class TComForCall {
 public:
  TComForCall() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~TComForCall() {
    if (initialised_) CoUninitialize();
  }
  TComForCall(const TComForCall&) = delete;
  TComForCall& operator=(const TComForCall&) = delete;

 private:
  bool initialised_;
};

// Selects the initial folder when the dialog opens, and shows the path of the folder selected
// as the status text.
int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM item, LPARAM initialFolder) {
  if (message == BFFM_INITIALIZED) {
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, initialFolder);
  } else if (message == BFFM_SELCHANGED) {
    wchar_t path[MAX_PATH] = {};
    if (SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(item), path)) {
      SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path));
    }
  }
  return 0;
}

std::wstring FullPath(std::wstring path) {
  std::replace(path.begin(), path.end(), L'/', L'\\');
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::vector<wchar_t> full(size, L'\0');
  if (GetFullPathNameW(path.c_str(), size, full.data(), nullptr) >= size) return path;
  return std::wstring(full.data());
}

}  // namespace

TString RunFolderDialog(const TString& prompt, const TString& initialFolder) {
  TComForCall com;
  std::wstring folder = FullPath(Latin1ToWide(initialFolder));
  std::wstring title = Latin1ToWide(prompt);
  wchar_t displayName[MAX_PATH] = {};
  BROWSEINFOW browse{};
  browse.hwndOwner = nullptr;
  browse.pszDisplayName = displayName;
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  browse.lpfn = BrowseCallback;
  browse.lParam = reinterpret_cast<LPARAM>(folder.c_str());
  PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&browse);
  if (!item) return TString();
  wchar_t path[MAX_PATH] = {};
  bool found = SHGetPathFromIDListW(item, path);
  CoTaskMemFree(item);
  return found ? WideToLatin1(path) : TString();
}
