/*
 * Starts Xvfb, learns through a pipe which display number it chose, and runs programs with DISPLAY
 * set to it. The constructor waits for that number, so Run must come after it and before Stop.
 */
#include "tests/support/x_server.h"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

TXServer::TXServer(const std::string& screen) {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's write end closed, read reports the end of the pipe if the server dies early,
  // and the loop need not wait out its 20 seconds.
  close(fds[1]);
  // The server writes its display number once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 20000) > 0) {
    char c;
    // The newline ends the number: "99" and a newline give display ":99".
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

TXServer::~TXServer() {
  Stop();
}

void TXServer::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  // Makes a second Stop, such as the destructor's, do nothing.
  pid_ = -1;
}

int TXServer::Run(const std::string& program, const std::vector<std::string>& args) const {
  pid_t child = fork();
  if (child == 0) {
    setenv("DISPLAY", display_.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // -1 stands for a program ended by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
