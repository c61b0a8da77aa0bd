#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Runs a program as a child process and collects what it wrote and how it ended. Used by
// tests that need the real process entry and exit path.
struct ChildResult {
  // -1 when the child did not exit by itself: killed, ended by a signal (Linux) or by an
  // exception such as an access violation (Windows). 127 when the program could not be started.
  int exitCode = -1;
  std::string out;
  std::string err;
  // The child ended by itself, through exit or a return from main; only then does an exit code
  // of -1 stand for its own (exit(-1) on Windows).
  bool exited = false;
};

// The exit code a parent sees when its child calls exit(-1): the low 8 bits on Linux, all 32 of
// them on Windows.
extern const int kExitCodeOfMinusOne;

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingDirectory = "");

// A child that runs while the test drives it. Its output goes to temporary files; Wait collects
// it. A child still running when the object goes is killed. The program is a path, never looked
// up on PATH; the arguments reach it as given, whatever spaces or quotes they hold.
class TChildProcess {
 public:
  // env entries (name, value) are added to, or replace, this process's environment.
  TChildProcess(const std::string& program, const std::vector<std::string>& args,
                const std::string& workingDirectory = "",
                const std::vector<std::pair<std::string, std::string>>& env = {});
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  bool Running();
  // Sends the signal to the child, as a terminal's Ctrl-C or a kill command would. On Windows
  // SIGINT is Ctrl-C on the child's own console and any other signal ends the child at once.
  void Signal(int signal);
  // Waits up to timeoutMillis; a child still running then is killed and reports exit code -1.
  ChildResult Wait(int timeoutMillis);

 private:
  struct TState;
  std::unique_ptr<TState> state_;
};
