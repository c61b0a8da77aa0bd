// Frame pacing: opens a 50 Hz windowed OpenGL context and flips 500 frames with
// FlipGraphics(-1), as the game's main loop does, timing each frame interval on the monotonic
// clock. For comparison the same loop then paces itself with a plain SleepMillis(20) per frame.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/gl_graphics_driver.h"
#include "graphics/modules.h"
#include "graphics/open_graphics.h"
#include "platform/clock.h"
#include "system/system_driver.h"
#include "system/timer.h"

namespace {

constexpr int kFrames = 500;
constexpr double kFrameMillis = 20.0;

struct Figures {
  double mean = 0;
  double p99Deviation = 0;
  double maxDeviation = 0;
  double within2 = 0;  // share of intervals within 2 ms of the frame time, in percent
};

template <class Present>
Figures Measure(Present present) {
  std::vector<double> intervals;
  uint64_t previous = MonotonicNanos();
  for (int i = 0; i < kFrames; ++i) {
    PollPlatform();
    glClearColor(static_cast<float>(i % 50) / 50.0f, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    present();
    uint64_t now = MonotonicNanos();
    intervals.push_back(static_cast<double>(now - previous) / 1e6);
    previous = now;
  }
  Figures f;
  std::vector<double> deviations;
  for (double interval : intervals) {
    f.mean += interval;
    deviations.push_back(std::fabs(interval - kFrameMillis));
  }
  f.mean /= static_cast<double>(intervals.size());
  std::sort(deviations.begin(), deviations.end());
  f.p99Deviation = deviations[static_cast<size_t>(0.99 * static_cast<double>(deviations.size()))];
  f.maxDeviation = deviations.back();
  f.within2 = 100.0 *
              static_cast<double>(std::count_if(deviations.begin(), deviations.end(),
                                                [](double d) { return d <= 2.0; })) /
              static_cast<double>(deviations.size());
  return f;
}

void Print(const char* name, const Figures& f) {
  std::printf("| %s | %.3f | %+.3f | %.3f | %.3f | %.1f %% |\n", name, f.mean,
              f.mean - kFrameMillis, f.p99Deviation, f.maxDeviation, f.within2);
}

}  // namespace

int main() {
  InitGLGraphicsModule();
  if (OpenGLGraphics(640, 480, 0, 50, 0) == nullptr) {
    std::fprintf(stderr, "cannot open a 640x480 window\n");
    return 1;
  }
  Figures paced = Measure([] { FlipGraphics(-1); });
  Figures naive = Measure([] {
    SleepMillis(20);
    FlipGraphics(0);
  });
  std::string load;
  std::getline(std::ifstream("/proc/loadavg"), load);
  std::printf("%d frames at 50 Hz, intervals in ms; load average: %s\n\n", kFrames, load.c_str());
  std::printf(
      "| pacing | mean interval | mean - 20 | 99th percentile deviation | largest deviation | "
      "within 2 ms |\n");
  std::printf("|---|---:|---:|---:|---:|---:|\n");
  Print("FlipGraphics(-1)", paced);
  Print("SleepMillis(20) then FlipGraphics(0)", naive);
  CloseGraphics();
  return 0;
}
