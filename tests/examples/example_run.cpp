/*
 * Runs one example program under its own X server, steers it with xdotool and reads the screen
 * back as pixmaps, which the colour helpers further down compare. The constructor does the whole
 * start-up and leaves its outcome in ready_, so a test checks Ready() before using the rest.
 * Captures go through Take, which rewrites the file named in shot_, and Keep then copies that file
 * for the shots a test looks at.
 */
#include "tests/examples/example_run.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "pixmap/modules.h"
#include "pixmap/pixmap_loader.h"
#include "tests/support/shot_copy.h"
#include "tests/support/wait_until.h"

namespace fs = std::filesystem;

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
  ready_ = WaitUntil(
      [&] {
        return x_.Run("xdotool", {"search", "--name", name + " example"}) == 0;
      },
      kWaitBoundMillis, 200);
  // At the screen's top left, window and screen pixels are the same; then a frame drawn, which
  // puts something other than black on the screen.
  if (ready_)
    ready_ =
        x_.Run("xdotool", {"search", "--name", name + " example", "windowmove", "0", "0"}) == 0;
  if (ready_) {
    const auto drawn = [](const TRef<TPixmap>& shot) {
      // Tolerance 0 counts exactly black pixels, so one pixel of another colour brings the count
      // below 307200 and the frame passes as drawn.
      return shot != nullptr && CountNear(shot, 0, 0, 640, 480, {0, 0, 0}, 0) < 640 * 480;
    };
    // Take is used here without Keep, so these start-up captures leave shots_ at 0 and the test's
    // first kept copy gets number 1.
    ready_ = drawn(TakeUntil([&] { return Take(); }, drawn));
  }
}

ExampleRun::~ExampleRun() {
  if (!shot_.empty() && !::testing::Test::HasFailure()) fs::remove(shot_);
}

bool ExampleRun::Do(const std::vector<std::string>& args) const {
  return x_.Run("xdotool", args) == 0;
}

TRef<TPixmap> ExampleRun::Take() {
  shot_ = (fs::current_path() / ("example_" + name_ + ".png")).string();
  if (x_.Run("import", {"-window", "root", shot_}) != 0) return nullptr;
  InitPixmapModule();
  return LoadPixmapFrom(Str(shot_));
}

TRef<TPixmap> ExampleRun::Keep(TRef<TPixmap> shot) {
  if (shot != nullptr) {
    EXPECT_TRUE(KeepShot(shot_, "example_" + name_ + "_" + std::to_string(++shots_)));
  }
  return shot;
}

TRef<TPixmap> ExampleRun::Screenshot() {
  return Keep(Take());
}

TRef<TPixmap> ExampleRun::ScreenshotWhen(const std::function<bool(const TRef<TPixmap>&)>& shows) {
  // The null check comes first, so conditions such as ShowsPixels may read pixels without testing
  // the shot themselves.
  return Keep(TakeUntil([&] { return Take(); },
                        [&](const TRef<TPixmap>& shot) { return shot != nullptr && shows(shot); }));
}

ChildResult ExampleRun::PressEscape() {
  if (!Do({"key", "Escape"})) return {};
  return child_->Wait(20000);
}

std::ostream& operator<<(std::ostream& out, Rgb c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb PixelAt(const TRef<TPixmap>& p, int x, int y) {
  // The top byte, alpha, is dropped: 0xFFFF8C00 gives (255, 140, 0).
  uint32_t argb = p->GetPixel(x, y);
  return {int(argb >> 16 & 255), int(argb >> 8 & 255), int(argb & 255)};
}

bool Near(Rgb c, Rgb want, int tolerance) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}

bool ShowsPixels(const TRef<TPixmap>& shot, std::initializer_list<PixelIs> pixels) {
  for (const PixelIs& p : pixels)
    if (!Near(PixelAt(shot, p.x, p.y), p.colour)) return false;
  return true;
}

// Unlike ExtentOf this does not clip to the pixmap, so callers keep the rectangle inside it.
int CountNear(const TRef<TPixmap>& p, int x0, int y0, int x1, int y1, Rgb want, int tolerance) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) count += Near(PixelAt(p, x, y), want, tolerance);
  return count;
}

Extent ExtentOf(const TRef<TPixmap>& p, Rgb colour, int x0, int y0, int x1, int y1, int tolerance) {
  // The bounds start inverted, so the first match sets all four: a lone pixel at (5, 7) gives left
  // and right 5 and a width of 1.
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
