/*
 * Starts a program with fork and execv, its two output streams redirected to temporary files, and
 * reads those files back once it has ended. Running and Wait record in done_ that the child has
 * been reaped; its process id must not be signalled or waited for after that, as the system may
 * give it to another process.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string TempFile(const char* prefix, int& fd) {
  std::string name = std::string("/tmp/") + prefix + "_XXXXXX";
  // mkstemp replaces the six X characters in place, so name afterwards holds the real path; the
  // caller has to close fd.
  fd = mkstemp(name.data());
  return name;
}

}  // namespace

TChildProcess::TChildProcess(const std::string& program, const std::vector<std::string>& args,
                             const std::string& workingDirectory,
                             const std::vector<std::pair<std::string, std::string>>& env) {
  int outFd = -1;
  int errFd = -1;
  outName_ = TempFile("child_out", outFd);
  errName_ = TempFile("child_err", errFd);
  pid_ = fork();
  if (pid_ == 0) {
    // Descriptors 1 and 2 stay open across execv, so the new program writes straight into the
    // files.
    dup2(outFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be written twice.
    if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // The parent's copies only; the child holds its own.
  close(outFd);
  close(errFd);
}

TChildProcess::~TChildProcess() {
  if (!done_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  unlink(outName_.c_str());
  unlink(errName_.c_str());
}

bool TChildProcess::Running() {
  if (done_) return false;
  // With WNOHANG, waitpid gives 0 while the child runs and its id once it has ended, which also
  // fills status_ for Wait.
  if (waitpid(pid_, &status_, WNOHANG) == pid_) done_ = true;
  return !done_;
}

void TChildProcess::Signal(int signal) {
  if (!done_ && pid_ > 0) kill(pid_, signal);
}

ChildResult TChildProcess::Wait(int timeoutMillis) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
  while (Running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ChildResult result;
  // Time ran out: exitCode keeps its default of -1. The blocking waitpid ends soon, since SIGKILL
  // cannot be caught.
  if (!done_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    done_ = true;
  } else if (WIFEXITED(status_)) {
    result.exitCode = WEXITSTATUS(status_);
  }
  result.out = Slurp(outName_);
  result.err = Slurp(errName_);
  return result;
}

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingDirectory) {
  TChildProcess child(program, args, workingDirectory);
  return child.Wait(60000);
}
