#pragma once

// What the tests of the real game share: waiting for its window on a private X server, and
// screenshots of that server read back as pixmaps.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "pixmap/modules.h"
#include "pixmap/pixmap.h"
#include "pixmap/pixmap_loader.h"
#include "tests/support/x_server.h"

inline void Pause(int millis) {
  std::this_thread::sleep_for(std::chrono::milliseconds(millis));
}

inline bool WaitForGameWindow(const TXServer& x) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (x.Run("xdotool", {"search", "--name", "Quorvex Application"}) == 0) return true;
    Pause(200);
  }
  return false;
}

// The whole screen, saved as name.png in the working folder so that a failure leaves it behind.
inline TRef<TPixmap> Screenshot(const TXServer& x, const std::string& name) {
  std::filesystem::path file = std::filesystem::current_path() / (name + ".png");
  if (x.Run("import", {"-window", "root", file.string()}) != 0) return nullptr;
  InitPixmapModule();
  return LoadPixmapFrom(Str(file.string()));
}

struct Rgb {
  int r, g, b;
};
inline Rgb At(const TRef<TPixmap>& p, int x, int y) {
  uint32_t argb = p->GetPixel(x, y);
  return {int(argb >> 16 & 255), int(argb >> 8 & 255), int(argb & 255)};
}
