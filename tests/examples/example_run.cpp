#include "tests/examples/example_run.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <thread>

#include "pixmap/modules.h"
#include "pixmap/pixmap_loader.h"

namespace fs = std::filesystem;

void Pause(int millis) {
  std::this_thread::sleep_for(std::chrono::milliseconds(millis));
}

ExampleRun::ExampleRun(const std::string& name,
                       const std::vector<std::pair<std::string, std::string>>& env)
    : name_(name) {
  if (!x_.Started()) return;
  std::vector<std::pair<std::string, std::string>> all{
      {"DISPLAY", x_.Display()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}, {"SDL_AUDIODRIVER", "dummy"}};
  all.insert(all.end(), env.begin(), env.end());
  const fs::path program = fs::path(EXAMPLES_DIR) / name;
  // Started from elsewhere, as a user would: an example finds its files next to itself.
  child_ = std::make_unique<TChildProcess>(program.string(), std::vector<std::string>{},
                                           fs::temp_directory_path().string(), all);
  for (int attempt = 0; attempt < 100 && !ready_; ++attempt) {
    ready_ = x_.Run("xdotool", {"search", "--name", name + " example"}) == 0;
    if (!ready_) Pause(200);
  }
  // At the screen's top left, window and screen pixels are the same; then a few frames drawn.
  if (ready_)
    ready_ =
        x_.Run("xdotool", {"search", "--name", name + " example", "windowmove", "0", "0"}) == 0;
  if (ready_) Pause(1000);
}

ExampleRun::~ExampleRun() {
  if (!shot_.empty() && !::testing::Test::HasFailure()) fs::remove(shot_);
}

bool ExampleRun::Do(const std::vector<std::string>& args) const {
  return x_.Run("xdotool", args) == 0;
}

TRef<TPixmap> ExampleRun::Screenshot() {
  shot_ = (fs::current_path() / ("example_" + name_ + ".png")).string();
  if (x_.Run("import", {"-window", "root", shot_}) != 0) return nullptr;
  InitPixmapModule();
  return LoadPixmapFrom(Str(shot_));
}

ChildResult ExampleRun::PressEscape() {
  if (!Do({"key", "Escape"})) return {};
  return child_->Wait(20000);
}

std::ostream& operator<<(std::ostream& out, Rgb c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb PixelAt(const TRef<TPixmap>& p, int x, int y) {
  uint32_t argb = p->GetPixel(x, y);
  return {int(argb >> 16 & 255), int(argb >> 8 & 255), int(argb & 255)};
}

bool Near(Rgb c, Rgb want, int tolerance) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}

int CountNear(const TRef<TPixmap>& p, int x0, int y0, int x1, int y1, Rgb want, int tolerance) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) count += Near(PixelAt(p, x, y), want, tolerance);
  return count;
}

Extent ExtentOf(const TRef<TPixmap>& p, Rgb colour, int x0, int y0, int x1, int y1, int tolerance) {
  Extent e;
  for (int y = std::max(y0, 0); y < std::min(y1, p->height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, p->width); ++x)
      if (Near(PixelAt(p, x, y), colour, tolerance)) {
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
      }
  return e;
}
