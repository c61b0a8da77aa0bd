#include "platform/process_signals.h"

#include <unistd.h>

#include <csignal>
#include <initializer_list>

#include "platform/signal_line.h"

namespace {

// Only async-signal-safe calls here: the line is written with write().
void OnSignal(int signal) {
  char line[kSignalLineSize];
  (void)!write(STDOUT_FILENO, line, FormatSignalLine(signal, line));
  (void)!write(STDERR_FILENO, kSignalErrorText, sizeof kSignalErrorText - 1);
  _exit(255);
}

}  // namespace

void InstallSignalHandlers() {
  for (int s : {SIGINT, SIGILL, SIGSEGV, SIGABRT, SIGTERM, SIGFPE, SIGBUS})
    std::signal(s, OnSignal);
}
