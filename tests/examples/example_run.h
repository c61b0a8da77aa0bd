#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/object.h"
#include "pixmap/pixmap.h"
#include "tests/support/child_process.h"
#include "tests/support/x_server.h"

// One example program on a private 640 by 480 X server, its window filling the screen.
class ExampleRun {
 public:
  // Starts examples/<name>, whose window is titled "<name> example", and waits for the window.
  explicit ExampleRun(const std::string& name,
                      const std::vector<std::pair<std::string, std::string>>& env = {});
  ~ExampleRun();

  bool Ready() const { return ready_; }
  // xdotool with these arguments on the example's display; true when it succeeded.
  bool Do(const std::vector<std::string>& args) const;
  // The screen as it is now. It is kept in the build folder as example_<name>.png while the test
  // fails, so the image the checks saw can be looked at, and copied as example_<name>_<n>.png,
  // n counting from 1, into the folder of QUORVEX_SHOT_DIR when that is set.
  TRef<TPixmap> Screenshot();
  // Screenshots until one shows what shows(shot) looks for, or the bound passes; the last one
  // (null when taking it failed), kept as one screenshot. The program draws in its own time, later
  // on a busy machine: a screenshot after a fixed pause may come before the frame that answers the
  // input.
  TRef<TPixmap> ScreenshotWhen(const std::function<bool(const TRef<TPixmap>&)>& shows);
  // Sends Escape and answers how the program ended.
  ChildResult PressEscape();

 private:
  // A screenshot into shot_, and the copy kept of one the test looks at.
  TRef<TPixmap> Take();
  TRef<TPixmap> Keep(TRef<TPixmap> shot);

  std::string name_;
  TXServer x_{"640x480x24"};
  std::unique_ptr<TChildProcess> child_;
  std::string shot_;
  int shots_ = 0;
  bool ready_ = false;
};

struct Rgb {
  int r, g, b;
};
std::ostream& operator<<(std::ostream& out, Rgb c);
Rgb PixelAt(const TRef<TPixmap>& p, int x, int y);
// Each channel within tolerance of the colour.
bool Near(Rgb c, Rgb want, int tolerance = 24);
// Pixels in [x0, x1) x [y0, y1) near the colour.
int CountNear(const TRef<TPixmap>& p, int x0, int y0, int x1, int y1, Rgb want, int tolerance = 24);

// A pixel the screen should show: at (x, y), near the colour.
struct PixelIs {
  int x, y;
  Rgb colour;
};
// Whether the screenshot shows every one of the pixels; a condition for ScreenshotWhen.
bool ShowsPixels(const TRef<TPixmap>& shot, std::initializer_list<PixelIs> pixels);

// Leftmost and rightmost columns, top and bottom rows of the pixels near the colour in
// [x0, x1) x [y0, y1); right and bottom are -1 when there are none.
struct Extent {
  int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
  int Width() const { return right - left + 1; }
};
Extent ExtentOf(const TRef<TPixmap>& p, Rgb colour, int x0 = 0, int y0 = 0, int x1 = 1 << 20,
                int y1 = 1 << 20, int tolerance = 40);

// EXPECT that the pixel at (x, y) is near the colour, saying where and what it found.
#define EXPECT_PIXEL(shot, x, y, ...)                                                              \
  EXPECT_TRUE(Near(PixelAt(shot, x, y), Rgb{__VA_ARGS__}))                                         \
      << "at (" << (x) << ", " << (y) << ") found " << PixelAt(shot, x, y) << ", wanted " << Rgb { \
    __VA_ARGS__                                                                                    \
  }
