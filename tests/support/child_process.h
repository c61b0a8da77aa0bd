#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// Runs a program as a child process and collects what it wrote and how it ended. Used by
// tests that need the real process entry and exit path.
struct ChildResult {
  int exitCode = -1;  // -1 when the child did not exit normally (or was stopped)
  std::string out;
  std::string err;
};

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingDirectory = "");

// A child that runs while the test drives it. Its output goes to temporary files; Wait collects
// it. A child still running when the object goes is killed.
class TChildProcess {
 public:
  // env entries "NAME=value" are added to (or replace) this process's environment.
  TChildProcess(const std::string& program, const std::vector<std::string>& args,
                const std::string& workingDirectory = "",
                const std::vector<std::pair<std::string, std::string>>& env = {});
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  bool Running();
  // Sends the signal to the child, as a terminal's Ctrl-C or a kill command would.
  void Signal(int signal);
  // Waits up to timeoutMillis; a child still running then is killed and reports exit code -1.
  ChildResult Wait(int timeoutMillis);

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool done_ = false;
  std::string outName_;
  std::string errName_;
};
