#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "platform/standard_streams.h"

#include <io.h>
#include <windows.h>

#include <cstdio>

#include "core/application.h"
#include "platform/windows/stream_handle.h"
#include "platform/windows/wide_latin1_text.h"

namespace {

// The C runtime's stream on the console, and the system's standard handle with it, which the
// signal handler writes to.
void OpenOnConsole(FILE* stream, DWORD which) {
  if (!std::freopen("CONOUT$", "w", stream)) return;
  SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
}

}  // namespace

void ConnectStandardStreams() {
  const bool output = StreamHandleLeadsSomewhere(GetStdHandle(STD_OUTPUT_HANDLE));
  const bool error = StreamHandleLeadsSomewhere(GetStdHandle(STD_ERROR_HANDLE));
  // A console program always has its console; a GUI program has one only from its parent.
  if ((output && error) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!output) OpenOnConsole(stdout, STD_OUTPUT_HANDLE);
  if (!error) {
    OpenOnConsole(stderr, STD_ERROR_HANDLE);
    // Standard error is written as it comes, as it was before the reopening.
    std::setvbuf(stderr, nullptr, _IONBF, 0);
  }
}

bool StandardErrorLeadsSomewhere() {
  return StreamHandleLeadsSomewhere(GetStdHandle(STD_ERROR_HANDLE));
}

void ShowUnseenUncaughtError(const TString& text) {
  if (StandardErrorLeadsSomewhere()) return;
  const std::wstring wideText = Latin1ToWide(text);
  const std::wstring caption = Latin1ToWide(ApplicationTitle());
  MessageBoxW(nullptr, wideText.c_str(), caption.c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TASKMODAL);
}
