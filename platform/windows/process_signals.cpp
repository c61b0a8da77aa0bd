#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "platform/process_signals.h"

#include <windows.h>

#include <csignal>
#include <initializer_list>

#include "platform/signal_line.h"

namespace {

void WriteAll(DWORD stream, const char* text, size_t length) {
  DWORD written = 0;
  WriteFile(GetStdHandle(stream), text, static_cast<DWORD>(length), &written, nullptr);
}

// Ends as _exit does on Linux, and more: not even the libraries' own clean-up runs, which could
// wait for a lock that the fault left held.
void EndWithSignal(int signal) {
  char line[kSignalLineSize];
  WriteAll(STD_OUTPUT_HANDLE, line, FormatSignalLine(signal, line));
  WriteAll(STD_ERROR_HANDLE, kSignalErrorText, sizeof kSignalErrorText - 1);
  TerminateProcess(GetCurrentProcess(), 255);
}

void OnSignal(int signal) {
  EndWithSignal(signal);
}

// Windows raises no SIGINT of its own for a console program: Ctrl-C, Ctrl-Break and closing the
// console come here instead, on a thread that the system starts for the event. Each ends the
// program as an interrupt does on Linux.
BOOL WINAPI OnConsoleEvent(DWORD) {
  EndWithSignal(SIGINT);
  return TRUE;
}

}  // namespace

void InstallSignalHandlers() {
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  for (int s : {SIGILL, SIGSEGV, SIGABRT, SIGTERM, SIGFPE}) std::signal(s, OnSignal);
}
