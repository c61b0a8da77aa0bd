#include "engine/process_entry.h"

#include <unistd.h>

#include <csignal>
#include <exception>
#include <string>

#include "core/application.h"
#include "core/object.h"

namespace {

// Only async-signal-safe calls here: the message is formatted by hand and written with write().
// An exception cannot be thrown out of a signal handler, and the exit handlers (which close
// windows and audio devices) are not safe to run from one, so the process ends at once with the
// uncaught-error exit code.
void OnSignal(int signal) {
  char line[32] = "signal!:";
  size_t n = 8;
  char digits[12];
  size_t d = 0;
  unsigned value = static_cast<unsigned>(signal);
  do {
    digits[d++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (d > 0) line[n++] = digits[--d];
  line[n++] = '\n';
  (void)!write(STDOUT_FILENO, line, n);
  static const char kText[] = "Received Signal\n";
  (void)!write(STDERR_FILENO, kText, sizeof kText - 1);
  _exit(255);
}

std::string ExecutablePath(const char* argv0) {
  char buffer[1024];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return argv0 ? argv0 : "";
  return std::string(buffer, static_cast<size_t>(n));
}

}  // namespace

void InstallSignalHandlers() {
  for (int s : {SIGINT, SIGILL, SIGSEGV, SIGABRT, SIGTERM, SIGFPE, SIGBUS})
    std::signal(s, OnSignal);
}

int RunProcess(int argc, char** argv, void (*body)()) {
  InstallSignalHandlers();
  ProgramLocation where = LocateProgram(ExecutablePath(argc > 0 ? argv[0] : nullptr));
  StartApplication(argc, argv, where.directory, where.path);
  try {
    body();
  } catch (const TObject& error) {
    EndWithUncaughtError(error.ToString());
  } catch (const std::exception& error) {
    EndWithUncaughtError(Str(error.what()));
  } catch (...) {
    EndWithUncaughtError(Str("Unhandled exception"));
  }
  RunExitHandlers();
  return 0;
}
