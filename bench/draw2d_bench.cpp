// Draws the scene of draw2d_scene.h through both of the engine's 2D drivers (the OpenGL 1.1 one
// and the shader one) and through SDL2's renderer (the draw2d_sdl_bench program), for N = 1000
// and 10000, and finds how many additive 32x32 sprites each keeps at 60 frames per second. Each
// measurement runs in a process of its own: this program started again with --run for a driver,
// or the SDL program, so that every renderer starts from a fresh process and context and none
// inherits another's textures, buffers or threads. The three take turns, round after round, and
// the best of each is kept, so that load from elsewhere on the machine weighs on all alike.
// Prints a Markdown table (frames per second, the drawing thread's processor milliseconds per
// frame, sprites at 60 frames per second), the load average, and last the line
// "shader driver / SDL2: <ratio>x at 1000, <ratio>x at 10000". Needs a display (Xvfb will do).
// Run: LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x768x24" build/bin/draw2d_bench
// [--rounds R]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/text.h"
#include "draw2d_scene.h"
#include "graphics/current_graphics.h"
#include "graphics/open_graphics.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "render2d/gl_vell2d_driver.h"
#include "render2d/modules.h"
#include "render2d/shader_vell2d_driver.h"
#include "render2d/vell2d_graphics.h"

using namespace draw2d_scene;

namespace {

constexpr int kDefaultRounds = 2;
constexpr int kCounts[2] = {1000, 10000};
constexpr int kRenderers = 3;
const char* const kColumns[kRenderers] = {"OpenGL 1.1 driver", "shader driver", "SDL2 renderer"};

// One process's report: its renderer's name and its figures (frames/s and milliseconds, or the
// sprite count).
struct TReport {
  std::string Name;
  double First = 0;
  double Second = 0;
};

// The child's part: draws through the named engine driver and prints one report line.
int RunEngine(const std::string& driverName, const std::string& what) {
  InitShaderVell2DModule();
  TRef<TVell2DDriver> driver;
  if (driverName == "gl") driver = GLVell2DDriver();
  if (driverName == "shader") driver = ShaderVell2DDriver();
  const bool sprites = what == "sprites";
  const int count = sprites ? 0 : std::atoi(what.c_str());
  if (driver == nullptr || (!sprites && count <= 0)) {
    std::fprintf(stderr, "usage: draw2d_bench --run gl|shader N|sprites\n");
    return 2;
  }
  SetGraphicsDriverDefault(driver, GFX_BACKBUFFER);
  if (OpenGraphics(kWidth, kHeight, 0, 0, 0) == nullptr) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  // The shader driver hands a context it cannot draw in to the OpenGL 1.1 driver.
  if (CurrentDrawDriver() != driver) {
    std::fprintf(stderr, "the %s driver did not take the display\n", driverName.c_str());
    return 1;
  }
  std::vector<uint8_t> sprite = Sprite();
  TRef<TPixmap> pixmap =
      TPixmap::WrapMemory(sprite.data(), kSide, kSide, kSide * 4, PIXFMT_RGBA8888);
  TRef<TImageFrame> frame = driver->MakeImageFrame(pixmap, 0);
  const float side = static_cast<float>(kSide);
  // Frames drawn as an image would be: white and opaque tint, handle 0, no origin.
  auto drawFrames = [&](const std::vector<Item>& places, size_t n) {
    SetDrawBlend(BLEND_ADDITIVE);
    SetDrawAlpha(1.0f);
    SetDrawColor(255, 255, 255);
    for (size_t i = 0; i < n; ++i) {
      frame->RenderFrame(0, 0, side, side, static_cast<float>(places[i].x),
                         static_cast<float>(places[i].y));
    }
  };
  const std::string name = StringToBytes(driver->ToString());
  if (sprites) {
    const std::vector<Item> places = SpriteItems(kMostSprites);
    const int kept = SpritesAt60([&](int n) {
      ClearGraphics();
      drawFrames(places, static_cast<size_t>(n));
      FlipGraphics(0);
    });
    std::printf("%s\t%d\n", name.c_str(), kept);
  } else {
    const std::vector<Item> rects = Items(count, 1);
    const std::vector<Item> frames = Items(count, 2);
    const TFrameRate rate = MeasureFrames(
        [&] {
          ClearGraphics();
          SetDrawBlend(BLEND_TRANSLUCENT);
          SetDrawAlpha(kRectAlpha / 255.0f);
          for (const Item& r : rects) {
            SetDrawColor(r.r, r.g, r.b);
            DrawFilledRect(static_cast<float>(r.x), static_cast<float>(r.y), side, side);
          }
          drawFrames(frames, frames.size());
          FlipGraphics(0);
        },
        kSeconds);
    std::printf("%s\t%.2f\t%.4f\n", name.c_str(), rate.Fps, rate.ThreadMsPerFrame);
  }
  frame = nullptr;
  CloseGraphics();
  return 0;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string OwnPath() {
  char path[4096] = {0};
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// Runs one measurement of the renderer (0, 1: the engine's drivers, 2: SDL2) in its own
// process; false when it does not report.
bool Measure(int renderer, const std::string& what, TReport& report) {
  std::string command;
  if (renderer == 2) {
    command = Quoted(SDL_BENCH) + " " + what;
  } else {
    command = Quoted(OwnPath()) + " --run " + (renderer == 0 ? "gl " : "shader ") + what;
  }
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  char line[256] = {0};
  const bool read = std::fgets(line, sizeof(line), pipe) != nullptr;
  const bool ok = pclose(pipe) == 0 && read;
  if (!ok) return false;
  // The engine's driver names hold spaces: its lines are tab-separated; SDL's name has none.
  const char* separator = std::strchr(line, '\t') != nullptr ? "\t" : " ";
  const char* name = std::strtok(line, separator);
  const char* first = std::strtok(nullptr, separator);
  const char* second = std::strtok(nullptr, separator);
  if (name == nullptr || first == nullptr) return false;
  report.Name = name;
  report.First = std::atof(first);
  report.Second = second != nullptr ? std::atof(second) : 0;
  return true;
}

double LoadAverage() {
  double load = -1;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = -1;
    std::fclose(f);
  }
  return load;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--run") == 0) return RunEngine(argv[2], argv[3]);
  int rounds = kDefaultRounds;
  if (argc == 3 && std::strcmp(argv[1], "--rounds") == 0) rounds = std::atoi(argv[2]);
  if ((argc != 1 && argc != 3) || rounds < 1) {
    std::fprintf(stderr, "usage: draw2d_bench [--rounds R]\n");
    return 2;
  }
  const double loadBefore = LoadAverage();
  // Best of the rounds: frames/s highest, milliseconds lowest, sprite count highest.
  double fps[2][kRenderers] = {}, ms[2][kRenderers] = {}, sprites[kRenderers] = {};
  std::string sdlName;
  for (int round = 0; round < rounds; ++round) {
    for (int k = 0; k < kRenderers; ++k) {
      // Each round starts with the next renderer, so none always follows the same one.
      const int renderer = (round + k) % kRenderers;
      for (int c = 0; c < 2; ++c) {
        TReport report;
        if (!Measure(renderer, std::to_string(kCounts[c]), report)) {
          std::fprintf(stderr, "the %s failed at N = %d\n", kColumns[renderer], kCounts[c]);
          return 1;
        }
        fps[c][renderer] = std::max(fps[c][renderer], report.First);
        ms[c][renderer] = round == 0 ? report.Second : std::min(ms[c][renderer], report.Second);
      }
      TReport report;
      if (!Measure(renderer, "sprites", report)) {
        std::fprintf(stderr, "the %s failed in the sprite count\n", kColumns[renderer]);
        return 1;
      }
      sprites[renderer] = std::max(sprites[renderer], report.First);
      if (renderer == 2) sdlName = report.Name;
    }
  }
  std::printf("| 800x600 window, best of %d rounds | %s | %s | %s |\n", rounds, kColumns[0],
              kColumns[1], kColumns[2]);
  std::printf("|---|---:|---:|---:|\n");
  for (int c = 0; c < 2; ++c) {
    std::printf("| frames/s, N = %d | %.1f | %.1f | %.1f |\n", kCounts[c], fps[c][0], fps[c][1],
                fps[c][2]);
    std::printf("| drawing thread, CPU ms/frame, N = %d | %.2f | %.2f | %.2f |\n", kCounts[c],
                ms[c][0], ms[c][1], ms[c][2]);
  }
  std::printf("| sprites at 60 frames/s | %.0f | %.0f | %.0f |\n", sprites[0], sprites[1],
              sprites[2]);
  std::printf("\nload average (1 minute): %.2f before, %.2f after; SDL2's renderer: %s\n",
              loadBefore, LoadAverage(), sdlName.c_str());
  std::printf("shader driver / SDL2: %.2fx at 1000, %.2fx at 10000\n", fps[0][1] / fps[0][2],
              fps[1][1] / fps[1][2]);
  return 0;
}
