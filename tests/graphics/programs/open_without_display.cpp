// Opens the display of a program that has none: the shared OpenGL context cannot be made.
#include <cstdlib>

#include "graphics/gl_graphics_driver.h"
#include "graphics/modules.h"

int main() {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  InitGLGraphicsModule();
  OpenGLGraphics(640, 480, 0, 0, 0);
  return 0;
}
