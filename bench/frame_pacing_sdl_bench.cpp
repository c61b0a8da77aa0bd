// The plain SDL2 loop that the engine's frame pacing is measured against: poll the events,
// clear, sleep to an absolute deadline on the monotonic clock (1 ns timer slack) and swap the
// OpenGL window, 50 times a second. With --final-wait it sleeps to 1 ms before the deadline and
// spins the rest. Usage: frame_pacing_sdl_bench FRAMES [--final-wait]. Prints one line per frame,
// "interval_ms lateness_ms", then "cpu_thread_ms X" and "cpu_process_ms Y" over those frames.
#include <SDL.h>
#include <SDL_opengl.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr uint64_t kFrameNanos = 20000000;
constexpr int kWarmUpFrames = 10;

uint64_t Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

void SleepUntil(uint64_t deadline) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(deadline / 1000000000u);
  ts.tv_nsec = static_cast<long>(deadline % 1000000000u);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

double CpuMillis(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 500;
  const bool finalWait = argc > 2 && std::strcmp(argv[2], "--final-wait") == 0;
  prctl(PR_SET_TIMERSLACK, 1, 0, 0, 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("pacing", 32, 32, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (context == nullptr) {
    std::fprintf(stderr, "no OpenGL window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);

  std::vector<double> intervals, lateness;
  double threadCpu = 0, processCpu = 0;
  uint64_t deadline = Now();
  uint64_t previous = deadline;
  for (int i = 0; i < kWarmUpFrames + frames; ++i) {
    if (i == kWarmUpFrames) {
      threadCpu = CpuMillis(RUSAGE_THREAD);
      processCpu = CpuMillis(RUSAGE_SELF);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    glClearColor(static_cast<float>(i % 50) / 50.0f, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    deadline += kFrameNanos;
    if (Now() >= deadline) deadline = Now();  // late: start the schedule again from now
    if (finalWait) {
      SleepUntil(deadline - 1000000);
      while (Now() < deadline) {
      }
    } else {
      SleepUntil(deadline);
    }
    const uint64_t woke = Now();
    SDL_GL_SwapWindow(window);
    const uint64_t now = Now();
    if (i >= kWarmUpFrames) {
      intervals.push_back(static_cast<double>(now - previous) / 1e6);
      lateness.push_back(static_cast<double>(woke - deadline) / 1e6);
    }
    previous = now;
  }
  threadCpu = CpuMillis(RUSAGE_THREAD) - threadCpu;
  processCpu = CpuMillis(RUSAGE_SELF) - processCpu;
  for (size_t i = 0; i < intervals.size(); ++i) {
    std::printf("%.6f %.6f\n", intervals[i], lateness[i]);
  }
  std::printf("cpu_thread_ms %.3f\ncpu_process_ms %.3f\n", threadCpu, processCpu);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
