// The real game on private X servers of sizes other than its own 800 by 600. Such a server
// cannot switch modes, so the game's picture is shown scaled to fit, on black bars.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "pixmap/modules.h"
#include "pixmap/pixmap.h"
#include "pixmap/pixmap_loader.h"
#include "platform/scaled_window.h"
#include "tests/app/game/game_screen_support.h"
#include "tests/support/child_process.h"
#include "tests/support/x_server.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGame = fs::canonical(GAME_EXECUTABLE);

struct Counts {
  int red = 0, green = 0;
};

// Colours in a rectangle of the game's 800 by 600 picture, as shown on the screen.
Counts CountColours(const TRef<TPixmap>& p, const TPictureFit& fit, int left, int top, int right,
                    int bottom) {
  int32_t x0 = left, y0 = top, x1 = right, y1 = bottom;
  PictureToArea(fit, 800, 600, x0, y0);
  PictureToArea(fit, 800, 600, x1, y1);
  Counts c;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Rgb v = At(p, x, y);
      c.red += v.r > 150 && v.g < 60 && v.b < 60;
      c.green += v.g > 150 && v.r < 60 && v.b < 60;
    }
  return c;
}

// The centre of the yellow pixels, the dot the game draws where it reads the pointer.
struct Dot {
  long pixels = 0;
  double x = 0, y = 0;
};
Dot FindDot(const TRef<TPixmap>& p) {
  long sumX = 0, sumY = 0;
  Dot dot;
  for (int y = 0; y < p->height; ++y)
    for (int x = 0; x < p->width; ++x) {
      Rgb v = At(p, x, y);
      if (v.r > 180 && v.g > 180 && v.b < 100) {
        sumX += x;
        sumY += y;
        ++dot.pixels;
      }
    }
  if (dot.pixels > 0) {
    dot.x = double(sumX) / dot.pixels;
    dot.y = double(sumY) / dot.pixels;
  }
  return dot;
}

struct ScreenCase {
  int width, height;
};

class GameScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(GameScreens, TitleShowsScaledClicksStartARunAndEscapeEnds) {
  const ScreenCase screen = GetParam();
  const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
  TXServer x(size + "x24");
  ASSERT_TRUE(x.Started());
  TChildProcess game(
      kGame.string(), {}, "",
      {{"DISPLAY", x.Display()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}, {"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_TRUE(WaitForGameWindow(x));
  const TPictureFit fit = FitPicture(800, 600, screen.width, screen.height);
  const double area = double(fit.Width) * fit.Height / (800.0 * 600.0);

  // "GET 100!" twice, in red and in green, over the top of the picture. A loaded machine may
  // take a while to show the first frames of a large screen.
  const auto headingShows = [&](const TRef<TPixmap>& shot) {
    const Counts c = CountColours(shot, fit, 0, 15, 800, 200);
    return c.red > 2000 * area && c.green > 2000 * area;
  };
  TRef<TPixmap> title = ScreenshotWhen(x, "game_title_" + size, headingShows);
  ASSERT_TRUE(title != nullptr);
  ASSERT_EQ(title->width, screen.width);
  const Counts heading = CountColours(title, fit, 0, 15, 800, 200);
  EXPECT_GT(heading.red, 2000 * area) << size;
  EXPECT_GT(heading.green, 2000 * area) << size;
  // The bars beside the picture stay black.
  if (fit.X > 0) {
    for (int y = 0; y < screen.height; y += 7) {
      Rgb left = At(title, fit.X / 2, y), right = At(title, screen.width - 1 - fit.X / 2, y);
      ASSERT_EQ(left.r + left.g + left.b + right.r + right.g + right.b, 0) << y;
    }
  }

  // A click, where the screen shows the picture's bottom-left corner, starts a run: the title
  // goes.
  int32_t cx = 2, cy = 598;
  PictureToArea(fit, 800, 600, cx, cy);
  ASSERT_EQ(x.Run("xdotool", {"mousemove", std::to_string(cx), std::to_string(cy), "click", "1"}),
            0);
  const auto titleGone = [&](const TRef<TPixmap>& shot) {
    return CountColours(shot, fit, 0, 15, 800, 200).red < heading.red / 2;
  };
  ASSERT_TRUE(ScreenshotWhen(x, "game_run_" + size, titleGone) != nullptr);
  // The game draws a yellow dot where it reads the pointer: it is under the screen's pointer.
  // The game reads the pointer and draws the dot in a frame of its own after the move, so the
  // screenshots go on until one shows the dot there.
  int32_t px = 600, py = 150;
  int32_t sx = px, sy = py;
  PictureToArea(fit, 800, 600, sx, sy);
  ASSERT_EQ(x.Run("xdotool", {"mousemove", std::to_string(sx), std::to_string(sy)}), 0);
  const auto dotUnderPointer = [&](const TRef<TPixmap>& shot) {
    const Dot dot = FindDot(shot);
    return titleGone(shot) && (fit.Width < 800 || (dot.pixels > 0 && std::abs(dot.x - sx) <= 3.0 &&
                                                   std::abs(dot.y - sy) <= 3.0));
  };
  TRef<TPixmap> run = ScreenshotWhen(x, "game_run_" + size, dotUnderPointer);
  ASSERT_TRUE(run != nullptr);
  Counts runHeading = CountColours(run, fit, 0, 15, 800, 200);
  EXPECT_LT(runHeading.red, heading.red / 2) << "the title is gone";
  if (fit.Width >= 800) {
    const Dot dot = FindDot(run);
    ASSERT_GT(dot.pixels, 0) << "no pointer dot on " << size;
    EXPECT_NEAR(dot.x, sx, 3.0) << size;
    EXPECT_NEAR(dot.y, sy, 3.0) << size;
  }

  ASSERT_EQ(x.Run("xdotool", {"key", "Escape"}), 0);
  ChildResult result = game.Wait(20000);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out.find("signal!"), std::string::npos) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameScreens,
                         ::testing::Values(ScreenCase{320, 240}, ScreenCase{1024, 768},
                                           ScreenCase{1920, 1080}),
                         [](const auto& param) {
                           return std::to_string(param.param.width) + "x" +
                                  std::to_string(param.param.height);
                         });

}  // namespace
