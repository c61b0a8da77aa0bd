// Soak run of the game: starts it on an X server of its own with SDL's disk audio driver
// writing into a FIFO that this program drains, moves and clicks the pointer with xdotool, and
// reports the game's resident memory every minute and every gap of exact silence longer than
// 100 ms in its sound after the music started (what a listener hears of an underrun restart).
// At the end it presses Escape and expects the game to leave with exit code 0.
//
// Usage: soak <game executable> [minutes]   (30 minutes unless given)

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kAudioRate = 44100;
constexpr int kFrameBytes = 4;
// Exact silence longer than this, once the music has started, counts as an underrun gap.
constexpr int kGapFrames = kAudioRate / 10;
constexpr auto kMovePeriod = std::chrono::milliseconds(40);
// A click every so many moves starts the next run from the title screen; clicks during a run
// do nothing.
constexpr int kMovesPerClick = 50;
// The end-of-run verdict ("NEW BEST!" or "TOO SLOW!") is white text in these screen rows; no
// other white text ever reaches them.
constexpr int kVerdictTop = 300;
constexpr int kVerdictBottom = 332;
constexpr int kVerdictMinPixels = 200;
constexpr int kExitWaitSeconds = 15;
// Growth of resident memory after the first minute that still counts as flat.
constexpr long kFlatLimitKb = 1024;

std::atomic<bool> stopRequested{false};
std::mutex printLock;

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
  std::lock_guard<std::mutex> hold(printLock);
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::fflush(stdout);
}

// Starts argv[0] from PATH (or the given path) with extra environment entries, its standard
// output and error going to outFd when that is not -1; -1 when it cannot start. Everything the
// child needs is prepared before the fork, since other threads run here.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
            int outFd = -1) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> environment;
  for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
  for (const std::string& entry : env) environment.push_back(const_cast<char*>(entry.c_str()));
  environment.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (outFd != -1) {
    dup2(outFd, STDOUT_FILENO);
    dup2(outFd, STDERR_FILENO);
  }
  execvpe(args[0], args.data(), environment.data());
  _exit(127);
}

int RunQuietly(const std::vector<std::string>& argv) {
  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t pid = Spawn(argv, {}, devNull);
  close(devNull);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// VmRSS of a process in kB, -1 when it cannot be read.
long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// The time of day, for lining events up with what else ran on the machine.
std::string WallClock() {
  const std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", std::gmtime(&now));
  return text;
}

// The one-minute load average.
std::string LoadAverage() {
  std::ifstream load("/proc/loadavg");
  std::string first;
  load >> first;
  return first;
}

// Drains the audio FIFO on a thread of its own and finds the gaps of exact silence in it.
class TSilenceWatch {
 public:
  explicit TSilenceWatch(std::string fifo) : fifo_(std::move(fifo)) {}

  void Start() {
    thread_ = std::thread([this] { Drain(); });
  }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

  int64_t Frames() const { return frames_; }
  int Gaps() const { return gaps_; }
  bool MusicStarted() const { return musicStartFrame_ >= 0; }
  double LongestGapMs() const { return longestGapFrames_ * 1000.0 / kAudioRate; }

 private:
  void Drain() {
    const int fd = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      Say("cannot open the audio FIFO: %s\n", std::strerror(errno));
      return;
    }
    std::vector<uint8_t> buffer(1 << 16);
    size_t kept = 0;
    while (!stop_) {
      pollfd wait{fd, POLLIN, 0};
      if (poll(&wait, 1, 200) <= 0) continue;
      const ssize_t got = read(fd, buffer.data() + kept, buffer.size() - kept);
      if (got <= 0) {
        // No writer yet, or the game closed its end.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        continue;
      }
      const size_t total = kept + static_cast<size_t>(got);
      const size_t whole = total - total % kFrameBytes;
      for (size_t at = 0; at < whole; at += kFrameBytes) Frame(&buffer[at]);
      kept = total - whole;
      std::memmove(buffer.data(), buffer.data() + whole, kept);
    }
    close(fd);
  }

  void Frame(const uint8_t* frame) {
    const bool silent = (frame[0] | frame[1] | frame[2] | frame[3]) == 0;
    const int64_t index = frames_++;
    if (silent) {
      ++silentRun_;
      return;
    }
    if (musicStartFrame_ < 0) {
      musicStartFrame_ = index;
      Say("music started %.2f s into the sound\n", static_cast<double>(index) / kAudioRate);
    } else if (silentRun_ > kGapFrames) {
      ++gaps_;
      if (silentRun_ > longestGapFrames_) longestGapFrames_ = silentRun_;
      Say("silence gap %d: %.0f ms ending %.2f s into the sound, %s UTC, load average %s\n",
          gaps_.load(), silentRun_ * 1000.0 / kAudioRate, static_cast<double>(index) / kAudioRate,
          WallClock().c_str(), LoadAverage().c_str());
    }
    silentRun_ = 0;
  }

  std::string fifo_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int64_t> frames_{0};
  std::atomic<int64_t> musicStartFrame_{-1};
  int64_t silentRun_ = 0;
  std::atomic<int> gaps_{0};
  std::atomic<int64_t> longestGapFrames_{0};
};

// Reads the screen and finds the green items still to collect, so that the pointer can touch
// them and runs get finished: the game then goes round title screen, run and pause.
class TScreenReader {
 public:
  ~TScreenReader() { Close(); }

  bool Open() {
    display_ = XOpenDisplay(nullptr);
    return display_ != nullptr;
  }

  // Before the X server goes away, which Xlib would otherwise treat as a fatal error.
  void Close() {
    if (display_) XCloseDisplay(display_);
    display_ = nullptr;
  }

  // Reads the screen once for GreenItems and ShowsVerdict.
  void Capture() {
    green_.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
    verdictPixels_ = 0;
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), 0, 0, kScreenWidth,
                              kScreenHeight, AllPlanes, ZPixmap);
    if (!image) return;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        const unsigned long red = (pixel & image->red_mask) >> 16;
        const unsigned long green = (pixel & image->green_mask) >> 8;
        const unsigned long blue = pixel & image->blue_mask;
        green_[static_cast<size_t>(y) * kScreenWidth + x] =
            green >= 150 && red < 60 && blue < 120 ? 1 : 0;
        if (y >= kVerdictTop && y < kVerdictBottom && red >= 150 && green >= 150 && blue >= 150)
          ++verdictPixels_;
      }
    XDestroyImage(image);
  }

  // Whether the captured screen shows the final frame of a run.
  bool ShowsVerdict() const { return verdictPixels_ >= kVerdictMinPixels; }

  // Centres of the green items on the captured screen: blobs of bright green of about an item's
  // 7 by 7 pixels. Larger green shapes (the title's letters, items lying on each other) are left
  // out.
  std::vector<std::pair<int, int>> GreenItems() {
    std::vector<std::pair<int, int>> items;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (green_[static_cast<size_t>(y) * kScreenWidth + x] == 1) AddBlob(x, y, items);
    return items;
  }

 private:
  // Marks the blob at (x, y) as seen and adds its centre when it is item-sized.
  void AddBlob(int x, int y, std::vector<std::pair<int, int>>& items) {
    int left = x, right = x, top = y, bottom = y;
    stack_.assign(1, {x, y});
    green_[static_cast<size_t>(y) * kScreenWidth + x] = 2;
    while (!stack_.empty()) {
      const auto [px, py] = stack_.back();
      stack_.pop_back();
      left = std::min(left, px);
      right = std::max(right, px);
      top = std::min(top, py);
      bottom = std::max(bottom, py);
      const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
      for (const auto& [nx, ny] : next) {
        if (nx < 0 || ny < 0 || nx >= kScreenWidth || ny >= kScreenHeight) continue;
        uint8_t& mark = green_[static_cast<size_t>(ny) * kScreenWidth + nx];
        if (mark != 1) continue;
        mark = 2;
        stack_.push_back({nx, ny});
      }
    }
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    if (width >= 3 && width <= 9 && height >= 3 && height <= 9)
      items.push_back({(left + right) / 2, (top + bottom) / 2});
  }

  Display* display_ = nullptr;
  std::vector<uint8_t> green_;
  std::vector<std::pair<int, int>> stack_;
  int verdictPixels_ = 0;
};

// How far the item now at (x, y) moved since the previous capture: the nearest item seen then,
// if one lay within a few frames' travel; none otherwise.
std::pair<int, int> LastStep(const std::vector<std::pair<int, int>>& previous, int x, int y) {
  std::pair<int, int> step{0, 0};
  int best = 13 * 13;
  for (const auto& [px, py] : previous) {
    const int distance = (x - px) * (x - px) + (y - py) * (y - py);
    if (distance < best) {
      best = distance;
      step = {x - px, y - py};
    }
  }
  return step;
}

// Starts Xvfb with an 800x600x24 screen and returns its pid; display gets ":<n>".
pid_t StartXServer(std::string& display) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid =
      Spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
             std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24",
             "-nolisten", "tcp"});
  close(ready[1]);
  std::string number;
  char c = 0;
  while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (number.empty()) return -1;
  display = ":" + number;
  return pid;
}

// Waits up to seconds for pid to end; its exit code, or -1000 when it is still running, or
// -(signal) when a signal ended it.
int WaitExit(pid_t pid, int seconds) {
  const auto until = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < until) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1000;
}

void OnSignal(int) {
  stopRequested = true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: soak <game executable> [minutes]\n");
    return 2;
  }
  const std::string game = argv[1];
  const int minutes = argc == 3 ? std::atoi(argv[2]) : 30;
  if (minutes < 1) {
    std::fprintf(stderr, "minutes must be at least 1\n");
    return 2;
  }
  signal(SIGINT, OnSignal);
  signal(SIGTERM, OnSignal);

  char dirTemplate[] = "/tmp/soak.XXXXXX";
  if (!mkdtemp(dirTemplate)) return 2;
  const std::string dir = dirTemplate;
  const std::string fifo = dir + "/audio.fifo";
  const std::string log = dir + "/game.log";
  if (mkfifo(fifo.c_str(), 0600) != 0) return 2;

  std::string display;
  const pid_t xserver = StartXServer(display);
  if (xserver < 0) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return 2;
  }
  setenv("DISPLAY", display.c_str(), 1);
  Say("X server %s, work folder %s\n", display.c_str(), dir.c_str());

  TSilenceWatch watch(fifo);
  watch.Start();
  const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t gamePid = Spawn(
      {game}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + fifo, "LIBGL_ALWAYS_SOFTWARE=1"},
      logFd);
  close(logFd);
  Say("game pid %d, %d minutes\n", static_cast<int>(gamePid), minutes);

  TScreenReader screen;
  if (!screen.Open()) {
    std::fprintf(stderr, "cannot read the X server's screen\n");
    return 2;
  }
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> pickX(0, kScreenWidth - 1);
  std::uniform_int_distribution<int> pickY(0, kScreenHeight - 1);
  const auto start = Clock::now();
  std::vector<long> resident;
  int gameEnded = -1000;
  long moves = 0;
  long itemMoves = 0;
  int runsEnded = 0;
  bool verdictShown = false;
  std::vector<std::pair<int, int>> previousItems;
  while (!stopRequested && static_cast<int>(resident.size()) < minutes) {
    const auto stepStart = Clock::now();
    screen.Capture();
    const std::vector<std::pair<int, int>> items = screen.GreenItems();
    if (screen.ShowsVerdict() && !verdictShown) ++runsEnded;
    verdictShown = screen.ShowsVerdict();
    int x = pickX(random);
    int y = pickY(random);
    if (!items.empty()) {
      std::tie(x, y) = items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(random)];
      // Items move while the pointer gets there: lead by the item's last step between two
      // captures, scaled at random since the delay varies with the machine's load.
      const auto [stepX, stepY] = LastStep(previousItems, x, y);
      const double lead = std::uniform_int_distribution<int>(0, 3)(random) * 0.5;
      x += static_cast<int>(stepX * lead);
      y += static_cast<int>(stepY * lead);
      ++itemMoves;
    }
    previousItems = items;
    RunQuietly({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
    if (++moves % kMovesPerClick == 0) RunQuietly({"xdotool", "click", "1"});
    gameEnded = WaitExit(gamePid, 0);
    if (gameEnded != -1000) break;
    const auto due = start + std::chrono::minutes(resident.size() + 1);
    if (Clock::now() >= due) {
      resident.push_back(ResidentKb(gamePid));
      Say("minute %2zu  VmRSS %ld kB  runs finished %d  silence gaps %d  load average %s\n",
          resident.size(), resident.back(), runsEnded, watch.Gaps(), LoadAverage().c_str());
    }
    std::this_thread::sleep_until(stepStart + kMovePeriod);
  }

  bool passed = true;
  if (gameEnded != -1000) {
    Say("the game ended by itself after %lld s (code %d): a crash\n",
        static_cast<long long>(
            std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count()),
        gameEnded);
    passed = false;
  } else {
    // Escape counts on the title screen only while the prompt shows, so press until it ends.
    for (int second = 0; second < kExitWaitSeconds && gameEnded == -1000; ++second) {
      RunQuietly({"xdotool", "key", "Escape"});
      gameEnded = WaitExit(gamePid, 1);
    }
    if (gameEnded == -1000) {
      kill(gamePid, SIGKILL);
      waitpid(gamePid, nullptr, 0);
      Say("the game did not end on Escape\n");
      passed = false;
    } else {
      Say("game exit code %d after Escape\n", gameEnded);
      passed = passed && gameEnded == 0;
    }
  }
  watch.Stop();
  screen.Close();
  kill(xserver, SIGTERM);
  waitpid(xserver, nullptr, 0);

  std::ifstream output(log);
  for (std::string line; std::getline(output, line);) Say("game output: %s\n", line.c_str());

  Say("pointer moves %ld (%ld onto green items), runs finished %d\n", moves, itemMoves, runsEnded);
  Say("sound captured %.1f s, music %s, silence gaps over 100 ms %d "
      "(longest %.0f ms)\n",
      static_cast<double>(watch.Frames()) / kAudioRate,
      watch.MusicStarted() ? "started" : "never started", watch.Gaps(), watch.LongestGapMs());
  if (resident.size() >= 2) {
    long highest = 0;
    for (long kb : resident) highest = kb > highest ? kb : highest;
    const long growth = resident.back() - resident.front();
    Say("VmRSS minute 1 %ld kB, last %ld kB, highest %ld kB, growth after minute 1 %ld kB\n",
        resident.front(), resident.back(), highest, growth);
    passed = passed && highest - resident.front() < kFlatLimitKb;
  }
  passed = passed && watch.MusicStarted();
  Say("%s\n", passed ? "PASS" : "FAIL");
  if (passed) {
    unlink(fifo.c_str());
    unlink(log.c_str());
    rmdir(dir.c_str());
  }
  return passed ? 0 : 1;
}
