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

// A write to a connection whose other end has gone (the X server, when the display is lost)
// fails with an error its caller reports, instead of ending the process silently. A handler
// rather than SIG_IGN, because an ignored signal would stay ignored in the programs the engine
// starts.
void OnBrokenPipe(int) {}

}  // namespace

void InstallSignalHandlers() {
  for (int s : {SIGINT, SIGILL, SIGSEGV, SIGABRT, SIGTERM, SIGFPE, SIGBUS})
    std::signal(s, OnSignal);
  std::signal(SIGPIPE, OnBrokenPipe);
}
