#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/sdl_access.h"

bool QuerySystemPointerPosition(SDL_Window* window, int32_t& x, int32_t& y) {
  if (window == nullptr) return false;
  POINT point;
  if (!GetCursorPos(&point)) return false;
  x = point.x;
  y = point.y;
  return true;
}
