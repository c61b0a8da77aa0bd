// Opens the display of a program started where there is none: no X server, no Wayland display,
// and, as in a bare ssh or container session, no XDG_RUNTIME_DIR either.
#include <cstdio>
#include <cstdlib>

#include "graphics/modules.h"
#include "graphics/open_graphics.h"

int main() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"})
    unsetenv(name);
  InitGLGraphicsModule();
  if (OpenGraphics(640, 480, 0, 60, 0) != nullptr) return 1;
  std::puts("OpenGraphics answered null");
  // A second try answers the same, without a second warning.
  if (OpenGraphics(640, 480, 0, 60, 0) != nullptr) return 1;
  return 0;
}
