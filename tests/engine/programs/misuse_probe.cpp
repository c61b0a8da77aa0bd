// A game that uses the engine wrongly, through the real start call, in the way its first argument
// names: "null-image" draws an image that did not load, "before-open" draws before OpenGraphics,
// "no-display" opens graphics where there is no display and checks for null as the guide does.
#include <cstdio>
#include <string>

#include "engine/run_engine.h"
#include "graphics/open_graphics.h"
#include "render2d/draw_primitives.h"
#include "render2d/image_drawing.h"
#include "render2d/image_functions.h"
#include "tests/support/environment.h"

namespace {

std::string mode;

void Game() {
  if (mode == "null-image") {
    TRef<TImage> ship = LoadImageFile(Str("no-such-ship.png"), -1);
    DrawImageFrame(ship, 10, 10, 0);
  } else if (mode == "before-open") {
    DrawFilledRect(10, 10, 20, 20);
  } else if (mode == "no-display") {
    if (OpenGraphics(640, 480, 0, 60, 0) == nullptr) std::puts("no window");
  }
}

}  // namespace

int main(int argc, char** argv) {
  mode = argc > 1 ? argv[1] : "";
  if (mode == "no-display") {
    // As in a bare ssh or container session: no display of any kind, no runtime folder.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"})
      UnsetEnvironment(name);
  }
  return RunEngine(argc, argv, Game);
}
