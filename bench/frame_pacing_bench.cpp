// Frame pacing: a 50 Hz windowed OpenGL context flipped with FlipGraphics(-1), as the game's main
// loop does, against the plain SDL2 loop of frame_pacing_sdl_bench (its own process, sleeping to
// an absolute deadline, with and without a final wait), in alternating rounds. Each frame's
// interval is timed on the monotonic clock when presenting returns.
//
// Usage: frame_pacing_bench [--frames N] [--rounds R] [--load] [--trace FILE]
//   --load   runs two busy processes, one per core, for the whole run
//   --trace  writes each engine frame's phases (poll, draw, flip hooks, finishing the drawing,
//            sleep, spin, wake-up lateness, present) to FILE as CSV and prints where the
//            intervals' deviation from 20 ms comes from; its column reached_monotonic_s, the
//            instant each deadline was reached on the system's CLOCK_MONOTONIC, lines it up
//            with a scheduler trace such as `perf sched record -k CLOCK_MONOTONIC`
// The last line reads "pacing engine_p99_ms=X sdl_p99_ms=Y engine_mean_ms=Z": medians over the
// rounds, the SDL figure of its loop with the final wait.
#include <GL/gl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/gl_graphics_driver.h"
#include "graphics/modules.h"
#include "graphics/open_graphics.h"
#include "platform/clock.h"
#include "system/system_driver.h"

namespace {

constexpr double kFrameMillis = 20.0;
constexpr int kWarmUpFrames = 10;

struct Options {
  int frames = 500;
  int rounds = 3;
  bool load = false;
  const char* trace = nullptr;
};

struct Figures {
  double mean = 0;
  double p99 = 0;
  double max = 0;
  double within1 = 0;       // share of intervals within 1 ms of 20 ms, in percent
  double meanLateness = 0;  // mean wake-up lateness past the deadline
  double threadCpu = 0;     // processor time of the pacing thread per frame, ms
  double processCpu = 0;    // processor time of the whole process per frame, ms
};

// One engine frame's phases, in ms, and its instants in ns.
struct Frame {
  double poll, draw, hooks, finish, sleep, spin, lateness, present, interval;
  uint64_t deadline, reached, presented;
};

double Millis(uint64_t from, uint64_t to) {
  return static_cast<double>(static_cast<int64_t>(to - from)) / 1e6;
}

double CpuMillis(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

Figures Summarise(const std::vector<double>& intervals, const std::vector<double>& lateness) {
  Figures f;
  std::vector<double> deviations;
  for (double interval : intervals) {
    f.mean += interval;
    deviations.push_back(std::fabs(interval - kFrameMillis));
  }
  f.mean /= static_cast<double>(intervals.size());
  f.p99 = Percentile(deviations, 0.99);
  f.max = *std::max_element(deviations.begin(), deviations.end());
  f.within1 = 100.0 *
              static_cast<double>(std::count_if(deviations.begin(), deviations.end(),
                                                [](double d) { return d <= 1.0; })) /
              static_cast<double>(deviations.size());
  for (double l : lateness) f.meanLateness += l / static_cast<double>(lateness.size());
  return f;
}

Figures EngineRound(const Options& o, std::vector<Frame>& trace) {
  if (OpenGLGraphics(640, 480, 0, 50, 0) == nullptr) {
    std::fprintf(stderr, "cannot open a 640x480 window\n");
    std::exit(1);
  }
  std::vector<Frame> frames;
  double threadCpu = 0, processCpu = 0;
  uint64_t previous = MonotonicNanos();
  for (int i = 0; i < kWarmUpFrames + o.frames; ++i) {
    if (i == kWarmUpFrames) {
      threadCpu = CpuMillis(RUSAGE_THREAD);
      processCpu = CpuMillis(RUSAGE_SELF);
    }
    const uint64_t start = MonotonicNanos();
    PollPlatform();
    const uint64_t polled = MonotonicNanos();
    glClearColor(static_cast<float>(i % 50) / 50.0f, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const uint64_t drawn = MonotonicNanos();
    FlipGraphics(-1);
    const TFlipTiming& t = LastFlipTiming();
    // A late frame is not waited for: it was due when the flip began.
    const uint64_t deadline = t.deadline != 0 ? t.deadline : t.entered;
    if (i >= kWarmUpFrames) {
      frames.push_back({Millis(start, polled), Millis(polled, drawn), Millis(drawn, t.entered),
                        Millis(t.entered, t.finished), Millis(t.finished, t.slept),
                        Millis(t.slept, t.reached), Millis(deadline, t.reached),
                        Millis(t.reached, t.presented), Millis(previous, t.presented), deadline,
                        t.reached, t.presented});
    }
    previous = t.presented;
  }
  threadCpu = CpuMillis(RUSAGE_THREAD) - threadCpu;
  processCpu = CpuMillis(RUSAGE_SELF) - processCpu;
  CloseGraphics();
  std::vector<double> intervals, lateness;
  for (const Frame& f : frames) {
    intervals.push_back(f.interval);
    lateness.push_back(f.lateness);
  }
  Figures figures = Summarise(intervals, lateness);
  figures.threadCpu = threadCpu / o.frames;
  figures.processCpu = processCpu / o.frames;
  trace.insert(trace.end(), frames.begin(), frames.end());
  return figures;
}

Figures SdlRound(const Options& o, bool finalWait) {
  std::string command = std::string(SDL_BENCH) + " " + std::to_string(o.frames);
  if (finalWait) command += " --final-wait";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    std::perror("popen");
    std::exit(1);
  }
  std::vector<double> intervals, lateness;
  double threadCpu = 0, processCpu = 0;
  char line[128];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    double a = 0, b = 0;
    if (std::sscanf(line, "cpu_thread_ms %lf", &a) == 1) {
      threadCpu = a;
    } else if (std::sscanf(line, "cpu_process_ms %lf", &a) == 1) {
      processCpu = a;
    } else if (std::sscanf(line, "%lf %lf", &a, &b) == 2) {
      intervals.push_back(a);
      lateness.push_back(b);
    }
  }
  if (pclose(pipe) != 0 || intervals.empty()) {
    std::fprintf(stderr, "%s failed\n", command.c_str());
    std::exit(1);
  }
  Figures figures = Summarise(intervals, lateness);
  figures.threadCpu = threadCpu / o.frames;
  figures.processCpu = processCpu / o.frames;
  return figures;
}

void PrintRow(const char* name, const Figures& f) {
  std::printf("| %s | %.3f | %.3f | %.3f | %.1f %% | %.3f | %.3f | %.3f |\n", name, f.mean, f.p99,
              f.max, f.within1, f.meanLateness, f.threadCpu, f.processCpu);
}

void PrintHeader() {
  std::printf(
      "| pacing | mean interval | p99 deviation | largest deviation | within 1 ms | mean "
      "lateness | cpu ms/frame (thread) | cpu ms/frame (process) |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

Figures MedianFigures(const std::vector<Figures>& rounds) {
  auto pick = [&](double Figures::*field) {
    std::vector<double> v;
    for (const Figures& f : rounds) v.push_back(f.*field);
    return Median(v);
  };
  Figures m;
  m.mean = pick(&Figures::mean);
  m.p99 = pick(&Figures::p99);
  m.max = pick(&Figures::max);
  m.within1 = pick(&Figures::within1);
  m.meanLateness = pick(&Figures::meanLateness);
  m.threadCpu = pick(&Figures::threadCpu);
  m.processCpu = pick(&Figures::processCpu);
  return m;
}

// Where the intervals' deviation from 20 ms comes from. An interval runs from one present's
// return to the next, so its deviation is the sum of: the schedule's step (deadline to deadline,
// less 20 ms), the change in wake-up lateness, and the change in present time. Each part's
// share is its covariance with the deviation over the deviation's mean square; the shares add
// up to 100 %.
void PrintTraceFindings(const std::vector<Frame>& trace) {
  std::printf("\nEngine frame phases over all rounds, ms:\n\n");
  std::printf("| phase | mean | p99 | largest |\n|---|---:|---:|---:|\n");
  auto row = [&](const char* name, double Frame::*field) {
    std::vector<double> v;
    double sum = 0;
    for (const Frame& f : trace) {
      v.push_back(f.*field);
      sum += f.*field;
    }
    std::printf("| %s | %.3f | %.3f | %.3f |\n", name, sum / static_cast<double>(v.size()),
                Percentile(v, 0.99), *std::max_element(v.begin(), v.end()));
  };
  row("poll", &Frame::poll);
  row("draw", &Frame::draw);
  row("flip hooks", &Frame::hooks);
  row("finish drawing", &Frame::finish);
  row("sleep", &Frame::sleep);
  row("spin", &Frame::spin);
  row("wake-up lateness", &Frame::lateness);
  row("present", &Frame::present);
  row("interval", &Frame::interval);

  double schedule = 0, lateness = 0, present = 0, square = 0;
  for (size_t i = 1; i < trace.size(); ++i) {
    const Frame& a = trace[i - 1];
    const Frame& b = trace[i];
    if (b.presented - a.presented > 10 * static_cast<uint64_t>(kFrameMillis * 1e6)) continue;
    const double dev = b.interval - kFrameMillis;
    schedule += (Millis(a.deadline, b.deadline) - kFrameMillis) * dev;
    lateness += (b.lateness - a.lateness) * dev;
    present += (b.present - a.present) * dev;
    square += dev * dev;
  }
  std::printf(
      "\nShare of the intervals' squared deviation from 20 ms: schedule step %.1f %%, change in "
      "wake-up lateness %.1f %%, change in present time %.1f %%\n",
      100 * schedule / square, 100 * lateness / square, 100 * present / square);
}

void WriteTrace(const char* path, const std::vector<Frame>& trace) {
  // The engine's clock counts from the process's start; the system's monotonic clock is what
  // kernel traces carry.
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const double origin = static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9 -
                        static_cast<double>(MonotonicNanos()) / 1e9;
  std::ofstream out(path);
  out.precision(9);
  out << "frame,poll_ms,draw_ms,hooks_ms,finish_ms,sleep_ms,spin_ms,lateness_ms,present_ms,"
         "interval_ms,reached_monotonic_s\n";
  for (size_t i = 0; i < trace.size(); ++i) {
    const Frame& f = trace[i];
    out << i << ',' << f.poll << ',' << f.draw << ',' << f.hooks << ',' << f.finish << ','
        << f.sleep << ',' << f.spin << ',' << f.lateness << ',' << f.present << ',' << f.interval
        << ',' << std::fixed << origin + static_cast<double>(f.reached) / 1e9 << std::defaultfloat
        << '\n';
  }
}

// Two processes that spin until the bench ends, one for each of the machine's cores.
std::vector<pid_t> StartLoad() {
  std::vector<pid_t> pids;
  for (int i = 0; i < 2; ++i) {
    pid_t pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      volatile unsigned long spin = 0;
      for (;;) spin = spin + 1;
    }
    if (pid > 0) pids.push_back(pid);
  }
  return pids;
}

void StopLoad(const std::vector<pid_t>& pids) {
  for (pid_t pid : pids) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      o.frames = std::max(10, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      o.rounds = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--load") == 0) {
      o.load = true;
    } else if (std::strcmp(argv[i], "--trace") == 0 && i + 1 < argc) {
      o.trace = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--frames N] [--rounds R] [--load] [--trace FILE]\n",
                   argv[0]);
      std::exit(2);
    }
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  const std::vector<pid_t> load = o.load ? StartLoad() : std::vector<pid_t>{};
  InitGLGraphicsModule();

  std::vector<Figures> engine, sdl, sdlWait;
  std::vector<Frame> trace;
  for (int round = 1; round <= o.rounds; ++round) {
    engine.push_back(EngineRound(o, trace));
    sdl.push_back(SdlRound(o, false));
    sdlWait.push_back(SdlRound(o, true));
    std::printf("Round %d:\n\n", round);
    PrintHeader();
    PrintRow("FlipGraphics(-1)", engine.back());
    PrintRow("SDL2, absolute deadline", sdl.back());
    PrintRow("SDL2, absolute deadline, final wait", sdlWait.back());
    std::printf("\n");
    std::fflush(stdout);
  }
  StopLoad(load);

  std::string loadAverage;
  std::getline(std::ifstream("/proc/loadavg"), loadAverage);
  std::printf(
      "Medians of %d rounds of %d frames at 50 Hz, ms%s; load average: %s; timer slack of the "
      "pacing thread: %d ns\n\n",
      o.rounds, o.frames, o.load ? ", two busy processes loading both cores" : "",
      loadAverage.c_str(), prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0));
  PrintHeader();
  const Figures e = MedianFigures(engine);
  const Figures s = MedianFigures(sdl);
  const Figures w = MedianFigures(sdlWait);
  PrintRow("FlipGraphics(-1)", e);
  PrintRow("SDL2, absolute deadline", s);
  PrintRow("SDL2, absolute deadline, final wait", w);
  if (o.trace != nullptr) {
    WriteTrace(o.trace, trace);
    PrintTraceFindings(trace);
  }
  std::printf("\npacing engine_p99_ms=%.3f sdl_p99_ms=%.3f engine_mean_ms=%.3f\n", e.p99, w.p99,
              e.mean);
  return 0;
}
