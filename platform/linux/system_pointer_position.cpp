#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/sdl_access.h"

bool QuerySystemPointerPosition(SDL_Window* window, int32_t& x, int32_t& y) {
  if (window == nullptr) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  ::Window root = 0, child = 0;
  int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
  unsigned int buttons = 0;
  // False when the pointer is on another screen than the window's: its place is then not in
  // this screen's coordinates.
  if (!XQueryPointer(display, info.info.x11.window, &root, &child, &rootX, &rootY, &windowX,
                     &windowY, &buttons))
    return false;
  x = rootX;
  y = rootY;
  return true;
}
