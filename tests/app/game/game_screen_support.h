#pragma once

// What the tests of the real game share: waiting for its window on a private X server, and
// screenshots of that server read back as pixmaps, taken until they show what a test waits for.
#include <filesystem>
#include <string>

#include "pixmap/modules.h"
#include "pixmap/pixmap.h"
#include "pixmap/pixmap_loader.h"
#include "tests/support/shot_copy.h"
#include "tests/support/wait_until.h"
#include "tests/support/x_server.h"

inline bool WaitForGameWindow(const TXServer& x) {
  return WaitUntil(
      [&] {
        return x.Run("xdotool", {"search", "--name", "Quorvex Application"}) == 0;
      },
      kWaitBoundMillis, 200);
}

// The whole screen, saved as name.png in the working folder so that a failure leaves it behind,
// and copied into the folder of QUORVEX_SHOT_DIR when that is set.
inline TRef<TPixmap> Screenshot(const TXServer& x, const std::string& name) {
  std::filesystem::path file = std::filesystem::current_path() / (name + ".png");
  if (x.Run("import", {"-window", "root", file.string()}) != 0) return nullptr;
  if (!KeepShot(file.string(), name)) return nullptr;
  InitPixmapModule();
  return LoadPixmapFrom(Str(file.string()));
}

// Screenshots until one shows what shows(shot) looks for, a shot that is not null, or the bound
// passes: the game draws in its own time, later on a busy machine, and a screenshot taken after
// a fixed pause may come before the frame under test. Answers the last screenshot (null when
// taking it failed) for the test's checks.
template <typename Shows>
TRef<TPixmap> ScreenshotWhen(const TXServer& x, const std::string& name, Shows shows,
                             int boundMillis = kWaitBoundMillis) {
  return TakeUntil([&] { return Screenshot(x, name); },
                   [&](const TRef<TPixmap>& shot) { return shot != nullptr && shows(shot); },
                   boundMillis);
}

struct Rgb {
  int r, g, b;
};
inline Rgb At(const TRef<TPixmap>& p, int x, int y) {
  uint32_t argb = p->GetPixel(x, y);
  return {int(argb >> 16 & 255), int(argb >> 8 & 255), int(argb & 255)};
}

inline bool IsRed(Rgb c) {
  return c.r > 150 && c.g < 60 && c.b < 60;
}
inline bool IsGreen(Rgb c) {
  return c.g > 150 && c.r < 60 && c.b < 60;
}

// Red and green pixels over the top of the game's picture on an 800 by 600 screen, where the
// title shows "GET 100!" twice, in red and in green, scaled 12 by 15.
struct Heading {
  int red = 0, green = 0;
};
inline Heading CountHeading(const TRef<TPixmap>& p) {
  Heading h;
  for (int y = 15; y < 200; ++y)
    for (int x = 0; x < 800; ++x) {
      h.red += IsRed(At(p, x, y));
      h.green += IsGreen(At(p, x, y));
    }
  return h;
}
inline bool TitleShows(const TRef<TPixmap>& p) {
  const Heading h = CountHeading(p);
  return h.red > 2000 && h.green > 2000;
}
