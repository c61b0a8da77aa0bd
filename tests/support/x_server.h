#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A private virtual X server with a screen of the given size, for tests that need a display
// of their own (a full-screen program, a screenshot of the whole screen).
class TXServer {
 public:
  explicit TXServer(const std::string& screen = "800x600x24");
  ~TXServer();
  TXServer(const TXServer&) = delete;
  TXServer& operator=(const TXServer&) = delete;

  bool Started() const { return !display_.empty(); }
  // ":N", for DISPLAY.
  const std::string& Display() const { return display_; }

  // Ends the server at once, as when a session ends under the programs that use it.
  void Stop();

  // Runs a program (xdotool, import ...) against this display; its exit code.
  int Run(const std::string& program, const std::vector<std::string>& args) const;

 private:
  pid_t pid_ = -1;
  std::string display_;
};
