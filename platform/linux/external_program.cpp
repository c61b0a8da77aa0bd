/*
 * Looks up programs and starts them with posix_spawn, either collecting their output or leaving
 * them to run on. Both kinds of start go through TSpawnSetup, which prepares the child's
 * descriptors and signals. RunProgram blocks until the child's output ends and the child exits.
 * StartProgram returns at once and notes the process id in a list, which the following
 * StartProgram searches for children that have ended. That list is shared without a lock, so calls
 * of StartProgram must not overlap.
 */
#include "platform/external_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace {

// Directories usually carry the execute bit too, so the test for a regular file keeps them out. A
// symbolic link to a program counts, because stat follows it.
bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Child set-up shared by every start: standard input from /dev/null, standard output to the
// given descriptor (or /dev/null when it is negative), errors to /dev/null, nothing else open,
// default signal handling and no blocked signals whatever this process has set.
class TSpawnSetup {
 public:
  explicit TSpawnSetup(int outputFd) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (outputFd >= 0) {
      // The copy made by dup2 loses the close-on-exec flag, so it stays open in the started
      // program although the pipe was made with O_CLOEXEC.
      posix_spawn_file_actions_adddup2(&actions_, outputFd, STDOUT_FILENO);
    } else {
      posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The actions run in the order they were added: closing from descriptor 3 up any earlier would
    // take outputFd away before it is copied.
    posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    posix_spawnattr_init(&attributes_);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~TSpawnSetup() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  TSpawnSetup(const TSpawnSetup&) = delete;
  TSpawnSetup& operator=(const TSpawnSetup&) = delete;

  // The child's id, or -1 when it could not be started.
  pid_t Spawn(const std::string& path, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &actions_, &attributes_, argv.data(), environ) != 0) {
      return -1;
    }
    return pid;
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// Closes a descriptor with itself.
class TFd {
 public:
  TFd() = default;
  ~TFd() { Close(); }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int& Get() { return fd_; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// Gives the exit code, or -1 when a signal ended the child or waiting failed. An interrupted wait
// is repeated.
int WaitForExit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<pid_t>& StartedChildren() {
  static std::vector<pid_t> children;
  return children;
}

// waitpid answers 0 while the child still runs; the id of an ended child and -1 for an error both
// drop the entry. Ended children would otherwise stay behind as zombies.
void ReapEndedChildren() {
  std::erase_if(StartedChildren(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

std::string FindProgramOnPath(const std::string& name) {
  if (name.empty()) return std::string();
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    // An empty entry would mean the working directory; a desktop program is never taken from
    // there.
    if (end > start) {
      std::string candidate = dirs.substr(start, end - start) + "/" + name;
      if (IsExecutableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return std::string();
}

TProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                          size_t outputLimit) {
  TProgramResult result;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return result;
  TFd readEnd;
  TFd writeEnd;
  readEnd.Get() = fds[0];
  writeEnd.Get() = fds[1];
  pid_t pid = TSpawnSetup(writeEnd.Get()).Spawn(path, args);
  // While this process holds a write end, read would not report the end of the output and the loop
  // below would hang.
  writeEnd.Close();
  if (pid < 0) return result;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(readEnd.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Output never grows past outputLimit, so this cannot wrap below 0. With a limit of 4097 and
    // reads of 4096 and 10 bytes, the second finds room for 1 and sets OutputCut.
    size_t room = outputLimit - result.Output.size();
    size_t take = static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room;
    result.Output.append(buffer, take);
    // Reading goes on past the limit so that the child never blocks on a full pipe.
    if (take < static_cast<size_t>(n)) result.OutputCut = true;
  }
  // Waiting comes after reading, because a child blocked on a full pipe would not exit.
  result.ExitCode = WaitForExit(pid);
  return result;
}

bool StartProgram(const std::string& path, const std::vector<std::string>& args) {
  ReapEndedChildren();
  pid_t pid = TSpawnSetup(-1).Spawn(path, args);
  if (pid < 0) return false;
  StartedChildren().push_back(pid);
  return true;
}
