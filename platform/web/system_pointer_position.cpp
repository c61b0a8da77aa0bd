#include "platform/sdl_access.h"

// A page sees the pointer only over itself, through its own events.
bool QuerySystemPointerPosition(SDL_Window*, int32_t&, int32_t&) {
  return false;
}
