/*
 * Runs a child through fork and execv and polls it until it ends or its time is up. The process
 * id, wait status and file names live in TState, which the header only declares, so that header
 * needs no system types. Output passes through files, not pipes, so a child that writes a lot
 * never blocks waiting for the test to read.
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

// -1 & 0xFF = 255, which is what WEXITSTATUS yields in Wait.
const int kExitCodeOfMinusOne = 255;

namespace {

std::string Slurp(const std::string& path) {
  // Binary keeps the bytes as written; a file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string TempFile(const char* prefix, int& fd) {
  std::string name = std::string("/tmp/") + prefix + "_XXXXXX";
  fd = mkstemp(name.data());
  return name;
}

}  // namespace

struct TChildProcess::TState {
  pid_t pid = -1;
  int status = 0;
  // True once waitpid has collected the child; status means something only from then on.
  bool done = false;
  std::string outName;
  std::string errName;
};

TChildProcess::TChildProcess(const std::string& program, const std::vector<std::string>& args,
                             const std::string& workingDirectory,
                             const std::vector<std::pair<std::string, std::string>>& env)
    : state_(std::make_unique<TState>()) {
  int outFd = -1;
  int errFd = -1;
  state_->outName = TempFile("child_out", outFd);
  state_->errName = TempFile("child_err", errFd);
  state_->pid = fork();
  if (state_->pid == 0) {
    dup2(outFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    // Runs after the fork, so only the child's environment changes; the 1 replaces a value already
    // there.
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv failed, as it does not return on success.
    _exit(127);
  }
  close(outFd);
  close(errFd);
}

TChildProcess::~TChildProcess() {
  if (!state_->done && state_->pid > 0) {
    kill(state_->pid, SIGKILL);
    // Reaps the killed child, which would otherwise stay as a zombie until the test process ends.
    waitpid(state_->pid, &state_->status, 0);
  }
  unlink(state_->outName.c_str());
  unlink(state_->errName.c_str());
}

bool TChildProcess::Running() {
  if (state_->done) return false;
  if (waitpid(state_->pid, &state_->status, WNOHANG) == state_->pid) state_->done = true;
  return !state_->done;
}

void TChildProcess::Signal(int signal) {
  // Once reaped, the id may belong to an unrelated process, so nothing is sent.
  if (!state_->done && state_->pid > 0) kill(state_->pid, signal);
}

ChildResult TChildProcess::Wait(int timeoutMillis) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
  // Running comes first, so even a timeout of 0 looks at the child once.
  while (Running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ChildResult result;
  if (!state_->done) {
    kill(state_->pid, SIGKILL);
    waitpid(state_->pid, &state_->status, 0);
    // The status of the kill is kept, so a second Wait skips this branch, finds no normal exit and
    // reports -1 again.
    state_->done = true;
  } else if (WIFEXITED(state_->status)) {
    result.exitCode = WEXITSTATUS(state_->status);
    result.exited = true;
  }
  // Read only after the child has ended, so its own output is complete.
  result.out = Slurp(state_->outName);
  result.err = Slurp(state_->errName);
  return result;
}
